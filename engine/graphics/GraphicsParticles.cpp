// The particle batches of cGraphics: the kit's library and adapter, and the placement and drawing of one
// particle chunk.
#include "engine/graphics/Graphics.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/graphics/PyroBitmapLoader.h"
#include "engine/graphics/SpriteBatcher.h"

#include "platform/pyro/Emitter.h"
#include "platform/pyro/Exception.h"
#include "platform/pyro/Graphics.h"
#include "platform/pyro/Library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Engine
{
void cGraphics::initPyro()
{
    TRACE_BEGIN
    if (m_pyro_library)
        return;
    m_pyro_library = std::make_unique<Platform::cParticleLibrary>();
    try
    {
        m_pyro_graphics = std::make_unique<Platform::cParticleGraphics>(m_device.get(), *m_pyro_library);
    }
    catch (const Platform::CPyroException& error)
    {
        m_pyro_library.reset();
        throw String(error.text());
    }
    m_pyro_library->init(m_pyro_graphics.get(), 0);
    m_pyro_library->setBitmapLoader(loadPyroBitmap, freePyroBitmapPixels);
    m_particles_stale = true;
    TRACE_END("void cGraphics::initPyro()")
}

void cGraphics::clearPyro()
{
    if (m_pyro_library)
    {
        m_pyro_library->done();
        m_pyro_library.reset();
    }
    m_pyro_graphics.reset();
}

void cGraphics::limitFill(sPyroData& _d, Float _scale)
{
    // A frame draws every particle of every effect. Particles so many and so large that they cover the
    // back buffer many times over would hold a frame up for seconds (for ever, on a software renderer):
    // one effect may cover it FILL_SCREENS times at most, each particle counted up to the whole screen.
    constexpr Float FILL_SCREENS = 16.0f;
    Platform::cParticleEmitter& effect = *_d.effect;
    const Float screen = std::max(Float(m_width) * Float(m_height), 1.0f);
    const Float edge = effect.getLargestSize() * std::fabs(_scale);
    Float area = edge * edge;
    if (!(area <= screen)) // NaN too
        area = screen;
    const std::size_t most = area < 1.0f ? SIZE_MAX : std::size_t(FILL_SCREENS * screen / area);
    const std::size_t asked = effect.getDefinition().max_particles;
    effect.limitParticles(most);
    if (most < asked && !_d.limited)
    {
        _d.limited = true;
        logToSyslog("The particle effect \"" + _d.file + "\" draws at most " + std::to_string(most) + " of its " +
                    std::to_string(asked) + " particles: more of their size would hold up the frame.");
    }
}

void cGraphics::placePyroChunk(sPyroData& _d)
{
    if (!_d.effect)
        return;
    Platform::cParticleEmitter& effect = *_d.effect;
    if (m_particles_stale || _d.dirty || _d.fullscreen != m_scaled)
    {
        _d.dirty = false;
        _d.fullscreen = m_scaled;
        Float s = _d.scale;
        const Float k = m_scale_x < m_scale_y ? m_scale_x : m_scale_y;
        if (m_scaled)
            s *= k;
        effect.setScale(s);
        limitFill(_d, s);
        // Scaling about the origin would move the emitter's point p: the translation puts p back.
        Float tx = _d.use_local_matrix ? 0.0f : _d.position.x * (1.0f - s);
        Float ty = _d.use_local_matrix ? 0.0f : _d.position.y * (1.0f - s);
        if (m_scaled)
        {
            tx += _d.position.x * m_scale_x + m_offset_x - _d.position.x + _d.offset.x * k;
            ty += _d.position.y * m_scale_y + m_offset_y - _d.position.y + _d.offset.y * k;
        }
        else
        {
            tx += _d.offset.x;
            ty += _d.offset.y;
        }
        if (_d.use_local_matrix)
        {
            Float(&m)[3][4] = _d.local_matrix;
            m[0][0] = 1.0f, m[0][1] = 0.0f, m[0][2] = 0.0f, m[0][3] = _d.position.x + tx;
            m[1][0] = 0.0f, m[1][1] = 1.0f, m[1][2] = 0.0f, m[1][3] = _d.position.y + ty;
            m[2][0] = 0.0f, m[2][1] = 0.0f, m[2][2] = 1.0f, m[2][3] = _d.z;
            if (_d.angle != 0.0f)
            {
                m[0][0] = std::cos(_d.angle);
                m[0][1] = -std::sin(_d.angle);
                m[1][0] = std::sin(_d.angle);
                m[1][1] = std::cos(_d.angle);
            }
            effect.setLocalMatrix(m);
        }
        else
            effect.setPosition(tx, ty, _d.z);
    }
}

void cGraphics::renderPyroChunk(sPyroData& _d)
{
    TRACE_BEGIN
    if (!_d.effect)
        return;
    Platform::cParticleEmitter& effect = *_d.effect;
    placePyroChunk(_d);

    // The kit sets whatever states it likes: the whole device state is saved and given back.
    Platform::DWORD block = 0;
    m_device->CreateStateBlock(Platform::D3DSBT_ALL, &block);
    m_device->CaptureStateBlock(block);
    effect.render();
    m_device->ApplyStateBlock(block);
    m_device->DeleteStateBlock(block);
    m_device->SetIndices(m_indices.get(), 0);
    m_device->SetStreamSource(0, m_vertices.get(), sizeof(sFrameVertex));
    TRACE_END("void cGraphics::renderPyroChunk(sPyroData& _d)")
}
} // namespace Engine
