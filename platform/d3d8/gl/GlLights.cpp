#include "platform/d3d8/gl/GlCheck.h"
#include "platform/d3d8/gl/GlStateMapping.h"
#include "platform/d3d8/gl/GlStates.h"

#include <SDL_opengl.h>

#include <cmath>
#include <cstring>

// Direct3D's lights in OpenGL's fixed function. Direct3D places lights in world space; OpenGL transforms a
// light's position by the model-view matrix current when it is given, so lights are given under the view
// matrix alone. A Direct3D direction is where the light travels; OpenGL's directional "position" points
// towards the light. Range has no OpenGL counterpart and is not applied.

namespace Platform::gl
{
namespace
{
std::array<float, 4> colourOf(const D3DCOLORVALUE& _colour)
{
    return {_colour.r, _colour.g, _colour.b, _colour.a};
}

cGlStates::sLight glLightOf(const D3DLIGHT8& _light)
{
    cGlStates::sLight light;
    light.diffuse = colourOf(_light.Diffuse);
    light.specular = colourOf(_light.Specular);
    light.ambient = colourOf(_light.Ambient);
    const D3DVECTOR& p = _light.Position;
    const D3DVECTOR& d = _light.Direction;
    if (_light.Type == D3DLIGHT_DIRECTIONAL)
    {
        light.position = {-d.x, -d.y, -d.z, 0.0f};
        return light;
    }
    light.position = {p.x, p.y, p.z, 1.0f};
    // No attenuation at all would divide by zero in OpenGL; Direct3D then lights at full strength.
    if (_light.Attenuation0 != 0.0f || _light.Attenuation1 != 0.0f || _light.Attenuation2 != 0.0f)
        light.attenuation = {_light.Attenuation0, _light.Attenuation1, _light.Attenuation2};
    if (_light.Type == D3DLIGHT_SPOT)
    {
        light.spot_direction = {d.x, d.y, d.z};
        constexpr float degrees_per_radian = 57.2957795f;
        light.spot_cutoff = std::fmin(90.0f, _light.Phi * 0.5f * degrees_per_radian);
        light.spot_exponent = std::fmin(128.0f, std::fmax(0.0f, _light.Falloff));
    }
    return light;
}
} // namespace

cGlStates::sLights wantedLights(const detail::sDeviceState& _state)
{
    cGlStates::sLights lights;
    if (_state.render[D3DRS_LIGHTING] == 0)
        return lights;
    for (const auto& [index, slot] : _state.lights)
        if (slot.enabled && lights.lights.size() < cGlStates::MAX_LIGHTS)
            lights.lights.push_back(glLightOf(slot.light));
    std::memcpy(lights.view.data(), &_state.transform(D3DTS_VIEW).m[0][0], sizeof(float) * 16);
    return lights;
}

void cGlStates::applyLights(const sLights& _wanted)
{
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glLoadMatrixf(_wanted.view.data()));
    for (std::size_t i = 0; i < MAX_LIGHTS; ++i)
    {
        const GLenum id = GL_LIGHT0 + static_cast<GLenum>(i);
        if (i >= _wanted.lights.size())
        {
            GL_CHECK(glDisable(id));
            continue;
        }
        const sLight& light = _wanted.lights[i];
        GL_CHECK(glEnable(id));
        GL_CHECK(glLightfv(id, GL_DIFFUSE, light.diffuse.data()));
        GL_CHECK(glLightfv(id, GL_SPECULAR, light.specular.data()));
        GL_CHECK(glLightfv(id, GL_AMBIENT, light.ambient.data()));
        GL_CHECK(glLightfv(id, GL_POSITION, light.position.data()));
        GL_CHECK(glLightfv(id, GL_SPOT_DIRECTION, light.spot_direction.data()));
        GL_CHECK(glLightf(id, GL_SPOT_CUTOFF, light.spot_cutoff));
        GL_CHECK(glLightf(id, GL_SPOT_EXPONENT, light.spot_exponent));
        GL_CHECK(glLightf(id, GL_CONSTANT_ATTENUATION, light.attenuation[0]));
        GL_CHECK(glLightf(id, GL_LINEAR_ATTENUATION, light.attenuation[1]));
        GL_CHECK(glLightf(id, GL_QUADRATIC_ATTENUATION, light.attenuation[2]));
    }
    m_matrices.reset(); // the model-view matrix was changed to place the lights
}
} // namespace Platform::gl
