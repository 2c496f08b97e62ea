#pragma once
#include "platform/pyro/Definition.h"
#include "platform/pyro/Graphics.h"
#include "platform/pyro/Random.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform
{
class cParticleLibrary;

/// One live particle, in the emitter's own space.
struct sParticle
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float age = 0.0f, life = 1.0f; // seconds
    float angle = 0.0f, spin = 0.0f; // radians, radians per second
};

/// A playing instance of one emitter definition. It keeps its own particles and generator, so instances
/// of one file are independent. Drawing places the emitter's space on the device: a point v of it lands
/// on L (scale v) + position, L the local matrix (3 rows of 4, identity at first).
class cParticleEmitter
{
public:
    /// Made by cParticleFile::createEmitter. It draws through _library's adapter, so only the owner of the
    /// library renders it; it may outlive the library otherwise.
    cParticleEmitter(std::shared_ptr<sPyroContent> _content, std::size_t _definition, cParticleLibrary& _library,
                     std::uint32_t _seed);

    const sEmitterDefinition& getDefinition() const { return m_content->emitters[m_definition]; }

    /// Moves the live particles on by _dt seconds and drops those past their life. _time is the effect's
    /// time after the step.
    void advance(float _time, float _dt);
    /// Emits what the step from _time - _dt to _time brings at (_x, _y, _z): the steady rate within the
    /// emission time and every burst due by _time. A _time below the last one starts the emitter over
    /// (its bursts fire again). With _emit false nothing is born.
    void emit(float _time, float _dt, float _x, float _y, float _z, bool _emit);
    /// Drops every live particle.
    void clear() { m_particles.clear(); }

    void getTint(float& _r, float& _g, float& _b, float& _a) const;
    /// Multiplies the colour and the alpha of every particle.
    void setTint(float _r, float _g, float _b, float _a);

    void setScale(float _scale) { m_scale = _scale; }
    void setPosition(float _x, float _y, float _z);
    void setLocalMatrix(const float _matrix[3][4]);
    float getScale() const { return m_scale; }
    const float* getPosition() const { return m_position; }
    const float (&getLocalMatrix() const)[3][4] { return m_matrix; }

    /// Draws the live particles through the library's adapter, in batches of its quads per batch.
    void render();

    std::size_t getParticleCount() const { return m_particles.size(); }
    /// Live particles at most: the definition's max, or less when a limit was set.
    std::size_t getParticleLimit() const;
    /// Keeps at most _most particles alive (at least one), below the definition's max; those beyond it
    /// go at once.
    void limitParticles(std::size_t _most);
    /// The longest edge the size curve gives a particle, before the scale.
    float getLargestSize() const;
    const std::vector<sParticle>& getParticles() const { return m_particles; }
    /// The box around every corner render() would draw now (_box: left, top, right, bottom); false when
    /// no particle lives.
    bool getBounds(float (&_box)[4]) const;
    void setSeed(std::uint32_t _seed) { m_random.seed(_seed); }

private:
    void spawn(float _x, float _y, float _z, float _age);
    /// Writes the four corners of _particle.
    void writeQuad(const sParticle& _particle, sPyroVertex* _corners) const;

    std::shared_ptr<sPyroContent> m_content;
    std::size_t m_definition;
    cParticleLibrary* m_library;
    pyro::cRandom m_random;
    std::vector<sParticle> m_particles;

    float m_last_time = 0.0f;
    float m_rate_carry = 0.0f; // part of a particle owed by the steady rate
    std::size_t m_limit = SIZE_MAX;
    std::size_t m_next_burst = 0;
    bool m_has_last_point = false;
    float m_last_x = 0.0f, m_last_y = 0.0f;

    float m_tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_scale = 1.0f;
    float m_position[3] = {0.0f, 0.0f, 0.0f};
    float m_matrix[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};
} // namespace Platform
