#pragma once
#include "engine/base/Types.h"
#include "engine/graphics/RenderRecords.h"
#include "engine/UI/Control.h"

#include "platform/pyro/Files.h"

#include <memory>
#include <vector>

namespace Platform
{
class cParticleFile;
class cParticleEmitter;
} // namespace Platform

namespace Engine
{
class iFile;
class iXML;

/// The particle kit's view of an engine file: reads, writes and seeks go to the file (not owned); the
/// position is always 0.
class cFilePyro final : public Platform::iPyroFile
{
public:
    explicit cFilePyro(iFile* _file) : m_file(_file) {}

    long Read(void* _data, long _size) override;
    long Write(const void* _data, long _size) override;
    long Seek(long _offset, int _origin) override;
    long GetPosition() override { return 0; }

private:
    iFile* m_file;
};

/// Called when an effect's live time runs out.
using fPyroCallback = void (*)(void*);

/// A control that plays the first emitter of a particle file. A run lasts LiveTime seconds of its
/// TimeMultiplier-scaled time (0: until stopped from outside) after a StartDelay; when it is over the
/// effect calls its finish callback, then starts again (Loop), hands over to a fresh copy of itself
/// (Recreate) or discards itself (when started so). Particle files are loaded once per path and kept.
///
/// An effect without an emitter (particles switched off, or a file without emitters) runs and finishes
/// all the same, drawing nothing, so that owners waiting for its finish are not left waiting.
class cPyroEffect : public cControl
{
public:
    /// Loads the effect from the XML document _xml_file when it is not empty.
    cPyroEffect(cView* _parent, const String& _xml_file);
    /// A stopped copy of _prototype with an emitter of its own, under the same parent.
    cPyroEffect(const cPyroEffect& _prototype);
    ~cPyroEffect() noexcept(false) override;

    Int getType() const override { return 5; }
    void process() override;
    void loadXML(iXML* _xml) override;
    void enabled() override;
    void disabled() override;

    // The control's placement, passed on to the particles.
    void setPosition(const Vector2& _position) override;
    void setAngle(Float _degrees) override;
    /// The alpha of every particle: the fourth component of the emitter's tint.
    void setAlpha(Float _alpha) override;
    void setPyroScale(Float _scale);

    Float& getTimeMultiplier() { return m_time_multiplier; }
    void setTimeMultiplier(Float _multiplier) { m_time_multiplier = _multiplier; }
    Float& getStartDelay() { return m_start_delay; }
    void setStartDelay(Float _delay) { m_start_delay = _delay; }
    Bool& getUseLocalMatrix() { return m_pyro.use_local_matrix; }
    void setUseLocalMatrix(Bool _use) { m_pyro.use_local_matrix = _use; }

    /// Starts or restarts a run of _time seconds (LiveTime when 0). The callback and its data are kept
    /// only together with _discard (queue the effect for deletion when the run is over).
    void start(Float _time, Bool _discard, fPyroCallback _callback, void* _data);
    /// Moves the effect on by _dt seconds.
    void processPyroEffect(Float _dt);
    /// Drops every live particle; owners that replay an effect call it before start.
    void resetParticles();
    /// Makes the emitter of the file's first emitter definition (nothing while particles are off).
    void createFromFile();
    /// Deletes the emitter.
    void destroy();

    Bool isRunning() const { return m_running; }
    /// Clearing the flag stops the run where it stands: no further step, no finish.
    void setRunning(Bool _running) { m_running = _running; }
    Float getTimeLeft() const { return m_time_left; }
    Float getLiveTime() const { return m_live_time; }
    const String& getPyroFile() const { return m_pyro_file; }
    Platform::cParticleEmitter* getEmitter() const { return m_emitter.get(); }
    /// The placement the graphics device draws, following the control's position.
    sPyroData& getPyroData();

    /// The loaded file of _path, loading it (and making its textures) on first use. Throws the file
    /// manager's error for a missing file and "<path>: <what is wrong>" for a damaged one.
    static Platform::cParticleFile* loadPyroFile(const String& _path);
    /// Writes the loaded files and the live effects to the "syslog" log.
    static void makeEffectsStats(iFile* _unused);
    static const std::vector<cPyroEffect*>& getLiveEffects();
    static std::size_t getLoadedFileCount();

private:
    /// The placement follows the control, also when a parent moved it.
    void followPosition();
    void finishRun();

    String m_pyro_file;
    std::unique_ptr<Platform::cParticleEmitter> m_emitter;
    fPyroCallback m_callback = nullptr;
    void* m_callback_data = nullptr;
    Bool m_running = false;
    Float m_time_left = 0.0f;
    Float m_live_time = 0.0f;
    Float m_time_delta = 0.0f; // read and copied, not used
    Bool m_loop = false;
    Float m_start_delay = 0.0f;
    Bool m_recreate = false;
    Float m_time_multiplier = 1.0f;
    Bool m_discard = false;
    Float m_start_time = 0.0f;
    Float m_delay_left = 0.0f;
    sPyroData m_pyro;
};
} // namespace Engine
