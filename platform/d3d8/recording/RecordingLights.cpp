/*
 * Passes light calls to cDeviceBase and lists them as text with their results. The base call runs
 * first, as an argument of note, which then builds the text only while recording is on. Refused
 * calls are therefore listed too, with the error name added by list.
 */
#include "platform/d3d8/recording/RecordingDevice.h"

#include <sstream>

// The recording device's light calls, listed with every field so that tests can read what was set.

namespace Platform
{
namespace
{
const char* lightTypeName(D3DLIGHTTYPE _type)
{
    switch (_type)
    {
    case D3DLIGHT_POINT:
        return "D3DLIGHT_POINT";
    case D3DLIGHT_SPOT:
        return "D3DLIGHT_SPOT";
    case D3DLIGHT_DIRECTIONAL:
        return "D3DLIGHT_DIRECTIONAL";
    }
    // The type comes from the caller's structure and may hold a value outside the enumeration.
    return "no type";
}

std::ostream& operator<<(std::ostream& _out, const D3DCOLORVALUE& _colour)
{
    // Numbers use the stream's default format, so an opaque orange reads "(1 0.5 0 1)", without
    // trailing zeros.
    return _out << "(" << _colour.r << " " << _colour.g << " " << _colour.b << " " << _colour.a << ")";
}

std::ostream& operator<<(std::ostream& _out, const D3DVECTOR& _vector)
{
    return _out << "(" << _vector.x << " " << _vector.y << " " << _vector.z << ")";
}
} // namespace

HRESULT cRecordingDevice::SetLight(DWORD _index, const D3DLIGHT8* _light)
{
    // Capturing by reference works because note calls the closure before it returns and does not
    // store it.
    return note(cDeviceBase::SetLight(_index, _light),
                [&]
                {
                    std::ostringstream text;
                    text << "SetLight(" << _index;
                    // The text is made whatever the base call answered, so a null light must be
                    // handled before its fields are read.
                    if (_light == nullptr)
                        text << ", null)";
                    else
                        text << ", " << lightTypeName(_light->Type) << ", diffuse " << _light->Diffuse << ", specular "
                             << _light->Specular << ", ambient " << _light->Ambient << ", position "
                             << _light->Position << ", direction " << _light->Direction << ", range " << _light->Range
                             << ", falloff " << _light->Falloff << ", attenuation " << _light->Attenuation0 << " "
                             << _light->Attenuation1 << " " << _light->Attenuation2 << ", theta " << _light->Theta
                             << ", phi " << _light->Phi << ")";
                    return text.str();
                });
}

HRESULT cRecordingDevice::LightEnable(DWORD _index, bool _enable)
{
    // Light 2 switched on is listed as "LightEnable(2, TRUE)".
    return note(cDeviceBase::LightEnable(_index, _enable), [&]
                { return "LightEnable(" + std::to_string(_index) + ", " + (_enable ? "TRUE" : "FALSE") + ")"; });
}
} // namespace Platform
