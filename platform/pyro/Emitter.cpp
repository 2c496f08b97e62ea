/*
 * Simulates one emitter's particles and draws them as quads. advance ages, moves and removes
 * particles, emit adds new ones through spawn, and render writes them in batches to the library's
 * graphics. emit already ages new particles within its step, so advance for the same step belongs
 * before it, or they would age twice. Particles keep untransformed coordinates; scale, matrix,
 * position and tint apply when writeQuad makes the corners, so changing them affects live
 * particles too.
 */
#include "platform/pyro/Emitter.h"

#include "platform/pyro/Graphics.h"
#include "platform/pyro/Library.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform
{
namespace
{
constexpr float DEGREES = 3.14159265f / 180.0f;

// Clamps first, so the cast cannot overflow, then rounds to nearest: 0.5 gives 128.
std::uint8_t toByte(float _value)
{
    return static_cast<std::uint8_t>(std::clamp(_value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

// Shares ownership of the content but not of the library, which must outlive the emitter's use of
// it. _definition must be a valid index into the content's emitters.
cParticleEmitter::cParticleEmitter(std::shared_ptr<sPyroContent> _content, std::size_t _definition,
                                   cParticleLibrary& _library, std::uint32_t _seed)
    : m_content(std::move(_content)), m_definition(_definition), m_library(&_library), m_random(_seed)
{
}

void cParticleEmitter::advance(float, float _dt)
{
    // Written as a negation so that NaN is turned away too.
    if (!(_dt > 0.0f) || !std::isfinite(_dt))
        return;
    const sEmitterDefinition& d = getDefinition();
    for (std::size_t i = 0; i < m_particles.size();)
    {
        sParticle& p = m_particles[i];
        p.age += _dt;
        if (p.age >= p.life)
        {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. i stays put, so the moved particle still gets its step.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already counts in this step: from rest,
        // gravity 10 over 0.1 s gives speed 1 and a move of 0.1.
        p.vx += d.gravity_x * _dt;
        p.vy += d.gravity_y * _dt;
        p.x += p.vx * _dt;
        p.y += p.vy * _dt;
        p.angle += p.spin * _dt;
        ++i;
    }
}

void cParticleEmitter::emit(float _time, float _dt, float _x, float _y, float _z, bool _emit)
{
    if (!std::isfinite(_time) || !std::isfinite(_dt) || _dt < 0.0f)
        return;
    // Time running backwards means a restart: the bursts become due again, and neither the rate
    // fraction nor the old point carries over.
    if (_time < m_last_time)
    {
        m_next_burst = 0;
        m_rate_carry = 0.0f;
        m_has_last_point = false;
    }
    m_last_time = _time;
    const sEmitterDefinition& d = getDefinition();
    if (!_emit)
    {
        // Forgets the point, so that no trail is drawn across the pause when emission resumes.
        m_has_last_point = false;
        return;
    }
    const float from_x = m_has_last_point ? m_last_x : _x;
    const float from_y = m_has_last_point ? m_last_y : _y;
    m_last_x = _x;
    m_last_y = _y;
    m_has_last_point = true;

    // The steady rate, within the emission time. Particles are spread over the step and along the
    // emitter's path, each aged by the part of the step since its birth, so that a moving emitter draws a
    // smooth trail.
    const float start = _time - _dt;
    // The part of the step that lies within the emission time. With duration 2, a step of 0.25
    // ending at 2.1 starts at 1.85 and leaves 0.15; later steps clamp to 0.
    const float window = d.duration > 0.0f ? std::clamp(std::min(_time, d.duration) - std::max(start, 0.0f), 0.0f, _dt)
                                           : _dt;
    // The fraction is carried so that short steps keep the rate: 30 per second over 0.05 s gives
    // 1.5, so one is born now and two in the next step.
    m_rate_carry += d.rate * window;
    const float whole = std::floor(m_rate_carry);
    m_rate_carry -= whole;
    const std::size_t most = getParticleLimit();
    const std::size_t room = most > m_particles.size() ? most - m_particles.size() : 0;
    // Compared as float before the cast, so a huge number is never converted. Particles without
    // room are dropped, not carried over.
    const std::size_t born = whole >= float(room) ? room : std::size_t(whole);
    for (std::size_t k = 0; k < born; ++k)
    {
        // Four births in a 0.1 s window get f 0.25, 0.5, 0.75 and 1, so ages 0.075, 0.05, 0.025
        // and 0; the last sits at the current point.
        const float f = float(k + 1) / float(born);
        spawn(from_x + (_x - from_x) * f, from_y + (_y - from_y) * f, _z, (1.0f - f) * window);
    }

    while (m_next_burst < d.bursts.size() && d.bursts[m_next_burst].time <= _time)
    {
        // A burst stops at the limit, and the index moves on regardless, so the remainder is not
        // made up later.
        for (unsigned k = 0; k < d.bursts[m_next_burst].count && m_particles.size() < most; ++k)
            spawn(_x, _y, _z, 0.0f);
        ++m_next_burst;
    }
}

std::size_t cParticleEmitter::getParticleLimit() const
{
    return std::min<std::size_t>(getDefinition().max_particles, m_limit);
}

void cParticleEmitter::limitParticles(std::size_t _most)
{
    // At least 1, so a limit of 0 still leaves room for one particle. Any surplus goes at once,
    // from the end of the list.
    m_limit = std::max<std::size_t>(_most, 1);
    if (m_particles.size() > m_limit)
        m_particles.erase(m_particles.begin() + std::ptrdiff_t(m_limit), m_particles.end());
}

// Between keys the curve is linear, so its largest value is at a key. The result is an edge length
// before scaling.
float cParticleEmitter::getLargestSize() const
{
    const sPyroCurve& size = getDefinition().size;
    if (size.keys.empty())
        return 16.0f; // the curve's default
    float largest = 0.0f;
    for (const sPyroCurve::sKey& key : size.keys)
        largest = std::max(largest, std::fabs(key.value[0]));
    return largest;
}

void cParticleEmitter::spawn(float _x, float _y, float _z, float _age)
{
    const sEmitterDefinition& d = getDefinition();
    sParticle p;
    if (d.radius > 0.0f)
    {
        // The square root spreads births evenly over the disc: a draw of 0.25 gives half the
        // radius, and the circle within it holds a quarter of the area.
        const float distance = d.radius * std::sqrt(m_random.unit());
        const float around = m_random.range(0.0f, 360.0f) * DEGREES;
        _x += std::cos(around) * distance;
        _y += std::sin(around) * distance;
    }
    // The spread is centred on the direction: 90 with spread 40 gives 70 to 110 degrees.
    // Reordering these draws would change what a given seed produces.
    const float heading = (d.direction + m_random.range(-0.5f, 0.5f) * d.spread) * DEGREES;
    const float speed = m_random.range(d.speed_min, d.speed_max);
    p.x = _x;
    p.y = _y;
    p.z = _z;
    p.vx = std::cos(heading) * speed;
    p.vy = std::sin(heading) * speed;
    p.life = m_random.range(d.life_min, d.life_max);
    p.angle = m_random.range(d.rotation_min, d.rotation_max) * DEGREES;
    p.spin = m_random.range(d.spin_min, d.spin_max) * DEGREES;
    // Already dead by the end of the step, so it is never added.
    if (_age >= p.life)
        return;
    if (_age > 0.0f)
    {
        // Catches up in one step, in the same order as advance.
        p.age = _age;
        p.vx += d.gravity_x * _age;
        p.vy += d.gravity_y * _age;
        p.x += p.vx * _age;
        p.y += p.vy * _age;
        p.angle += p.spin * _age;
    }
    m_particles.push_back(p);
}

void cParticleEmitter::getTint(float& _r, float& _g, float& _b, float& _a) const
{
    _r = m_tint[0];
    _g = m_tint[1];
    _b = m_tint[2];
    _a = m_tint[3];
}

void cParticleEmitter::setTint(float _r, float _g, float _b, float _a)
{
    m_tint[0] = _r;
    m_tint[1] = _g;
    m_tint[2] = _b;
    m_tint[3] = _a;
}

void cParticleEmitter::setPosition(float _x, float _y, float _z)
{
    m_position[0] = _x;
    m_position[1] = _y;
    m_position[2] = _z;
}

void cParticleEmitter::setLocalMatrix(const float _matrix[3][4])
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            m_matrix[row][column] = _matrix[row][column];
}

// Writes exactly four vertices, so _corners needs room for them.
void cParticleEmitter::writeQuad(const sParticle& _p, sPyroVertex* _corners) const
{
    const sEmitterDefinition& d = getDefinition();
    const float t = _p.life > 0.0f ? _p.age / _p.life : 1.0f;
    float size = 0.0f;
    // evaluate leaves these presets alone when a curve has no keys.
    float rgb[3] = {1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
    d.size.evaluate(t, &size, 1);
    d.color.evaluate(t, rgb, 3);
    d.alpha.evaluate(t, &alpha, 1);
    // Alpha goes in the top byte, then red, green and blue; opaque red is 0xFFFF0000.
    const D3DCOLOR color = D3DCOLOR(toByte(alpha * m_tint[3])) << 24 | D3DCOLOR(toByte(rgb[0] * m_tint[0])) << 16 |
                           D3DCOLOR(toByte(rgb[1] * m_tint[1])) << 8 | D3DCOLOR(toByte(rgb[2] * m_tint[2]));

    const float half = size * 0.5f;
    // c and s already include the half size. Size 16 at angle 0 gives 8 and 0, so the corners are
    // (-8, -8), (8, -8), (-8, 8) and (8, 8).
    const float c = _p.angle != 0.0f ? std::cos(_p.angle) * half : half;
    const float s = _p.angle != 0.0f ? std::sin(_p.angle) * half : 0.0f;
    // Corners top-left, top-right, bottom-left, bottom-right, turned by the particle's angle.
    const float dx[4] = {-c + s, c + s, -c - s, c - s};
    const float dy[4] = {-s - c, s - c, -s + c, s + c};
    const float u[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const auto& m = m_matrix;
    for (int k = 0; k < 4; ++k)
    {
        // Scale comes first, then the matrix with its fourth column as offset, then the position,
        // which is therefore neither scaled nor turned.
        const float x = (_p.x + dx[k]) * m_scale;
        const float y = (_p.y + dy[k]) * m_scale;
        const float z = _p.z * m_scale;
        sPyroVertex& out = _corners[k];
        out.x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3] + m_position[0];
        out.y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3] + m_position[1];
        out.z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3] + m_position[2];
        out.color = color;
        out.u = u[k];
        out.v = v[k];
    }
}

// Gives the smallest x and y, then the largest, of the corners as drawn, rotation included.
// Without particles _box is left untouched.
bool cParticleEmitter::getBounds(float (&_box)[4]) const
{
    if (m_particles.empty())
        return false;
    _box[0] = _box[1] = std::numeric_limits<float>::infinity();
    _box[2] = _box[3] = -std::numeric_limits<float>::infinity();
    sPyroVertex corners[4];
    for (const sParticle& particle : m_particles)
    {
        writeQuad(particle, corners);
        for (const sPyroVertex& corner : corners)
        {
            _box[0] = std::min(_box[0], corner.x);
            _box[1] = std::min(_box[1], corner.y);
            _box[2] = std::max(_box[2], corner.x);
            _box[3] = std::max(_box[3], corner.y);
        }
    }
    return true;
}

void cParticleEmitter::render()
{
    cParticleGraphics* graphics = m_library->getGraphics();
    if (graphics == nullptr || m_particles.empty())
        return;
    const sEmitterDefinition& d = getDefinition();
    // No texture is passed when the emitter has no bitmap or its slot is still null.
    IDirect3DTexture8* texture = d.bitmap >= 0 ? m_content->textures[std::size_t(d.bitmap)].get() : nullptr;
    graphics->setup(texture, d.blend);
    const std::size_t batch = graphics->getQuadsPerBatch();
    // The batch size must be above 0 for the loop to advance. With batches of 1000, 2500 particles
    // go out as 1000, 1000 and 500.
    for (std::size_t first = 0; first < m_particles.size(); first += batch)
    {
        const auto quads = unsigned(std::min(batch, m_particles.size() - first));
        sPyroVertex* corners = graphics->lockQuads(quads);
        // Without a lock the remaining particles are not drawn in this call; batches already drawn
        // stay.
        if (corners == nullptr)
            return;
        for (unsigned q = 0; q < quads; ++q)
            writeQuad(m_particles[first + q], corners + q * 4);
        graphics->drawQuads(quads);
    }
}
} // namespace Platform
