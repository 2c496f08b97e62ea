// The lit, depth-tested mode of cGraphics for mesh placements, and the light configurations of the
// constants it uses.
#include "engine/graphics/Graphics.h"

#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/graphics/StateFilter.h"

#include <algorithm>
#include <string>

namespace Engine
{
namespace
{
// More configurations or lights than any data asks for: counts beyond are taken as this many.
constexpr Int MAX_LIGHT_CONFIGS = 256;
constexpr ULong MAX_LIGHTS = 64;

Platform::D3DCOLORVALUE colourValue(const DXColor& _colour)
{
    return {_colour.r, _colour.g, _colour.b, _colour.a};
}

Platform::D3DLIGHT8 readLight(cConstants& _constants, const String& _section, ULong _index)
{
    const String prefix = "light_" + std::to_string(_index) + "_";
    ULong type = 0;
    DXColor diffuse(0, 0, 0, 0), specular(0, 0, 0, 0), ambient(0, 0, 0, 0);
    Vector3 position, direction;
    Platform::D3DLIGHT8 light;
    _constants.getPropertyT(_section, prefix + "type", type);
    _constants.getPropertyT(_section, prefix + "diffuse", diffuse);
    _constants.getPropertyT(_section, prefix + "specular", specular);
    _constants.getPropertyT(_section, prefix + "ambient", ambient);
    _constants.getPropertyT(_section, prefix + "position", position);
    _constants.getPropertyT(_section, prefix + "direction", direction);
    _constants.getPropertyT(_section, prefix + "range", light.Range);
    _constants.getPropertyT(_section, prefix + "falloff", light.Falloff);
    _constants.getPropertyT(_section, prefix + "attenuation0", light.Attenuation0);
    _constants.getPropertyT(_section, prefix + "attenuation1", light.Attenuation1);
    _constants.getPropertyT(_section, prefix + "attenuation2", light.Attenuation2);
    _constants.getPropertyT(_section, prefix + "theta", light.Theta);
    _constants.getPropertyT(_section, prefix + "phi", light.Phi);
    light.Type = static_cast<Platform::D3DLIGHTTYPE>(type);
    light.Diffuse = colourValue(diffuse);
    light.Specular = colourValue(specular);
    light.Ambient = colourValue(ambient);
    light.Position = {position.x, position.y, position.z};
    // The constants give directions with y growing downwards on screen.
    direction.y = -direction.y;
    if (direction.x != 0.0f || direction.y != 0.0f || direction.z != 0.0f)
        direction.normalize();
    light.Direction = {direction.x, direction.y, direction.z};
    return light;
}
} // namespace

void cGraphics::readLightConfigs()
{
    TRACE_BEGIN
    m_light_configs.clear();
    cConstants* constants = cConstants::getInstance();
    if (!constants)
        return;
    Int count = 0;
    constants->getPropertyT("lightConfig", "count", count);
    m_light_configs.resize(std::size_t(std::clamp(count, 0, MAX_LIGHT_CONFIGS)));
    for (std::size_t i = 0; i < m_light_configs.size(); ++i)
    {
        const String section = "lights" + std::to_string(i);
        sLightConfig& config = m_light_configs[i];
        ULong lights = 0;
        constants->getPropertyT(section, "count", lights);
        constants->getPropertyT(section, "ambient", config.ambient);
        config.lights.resize(std::min(lights, MAX_LIGHTS));
        for (ULong j = 0; j < config.lights.size(); ++j)
            config.lights[j] = readLight(*constants, section, j);
    }
    TRACE_END("void cGraphics::readLightConfigs()")
}

void cGraphics::switchTo3D(UInt _light_table, Bool _lighting)
{
    using namespace Platform;
    m_states->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    m_states->setRenderState(D3DRS_ZENABLE, 1);
    m_states->setRenderState(D3DRS_ZWRITEENABLE, 1);
    // The depth buffer is cleared to 0 every frame, so larger z values are in front.
    m_states->setRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    if (!_lighting || _light_table >= m_light_configs.size())
    {
        m_states->setRenderState(D3DRS_LIGHTING, 0);
        return;
    }
    const sLightConfig& config = m_light_configs[_light_table];
    m_states->setRenderState(D3DRS_AMBIENT, config.ambient.toARGB());
    m_states->setRenderState(D3DRS_LIGHTING, 1);
    for (std::size_t j = 0; j < config.lights.size(); ++j)
    {
        // A light of no valid type is refused by the device and stays as it was.
        m_device->SetLight(DWORD(j), &config.lights[j]);
        m_device->LightEnable(DWORD(j), true);
    }
}
} // namespace Engine
