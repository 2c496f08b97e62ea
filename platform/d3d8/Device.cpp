/*
 * Chooses which adapter object a caller starts with. Direct3DCreate8 tests the SDK version first,
 * then the installed factory, then defaultBackend, so a factory overrides both the environment
 * variable and the headless check.
 */
#include "platform/d3d8/Device.h"

#include "platform/d3d8/gl/GlDirect3D.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"
#include "platform/win/Window.h"

#include <cstdlib>
#include <string_view>

namespace Platform
{
namespace
{
// Being a function-local static, the factory is constructed on first use, so setting it does not
// depend on static initialisation order.
fDirect3DFactory& factory()
{
    static fDirect3DFactory installed; // set only by tests and harnesses, before the engine starts
    return installed;
}

eDeviceBackend defaultBackend()
{
    const char* chosen = std::getenv("SUNSTONES_DEVICE");
    if (chosen != nullptr && std::string_view(chosen) == "recording")
        return eDeviceBackend::Recording;
    // Naming OpenGL forces it even on a headless window; an unrecognised value falls through to
    // the window check.
    if (chosen != nullptr && std::string_view(chosen) == "opengl")
        return eDeviceBackend::OpenGL;
    // A headless window has nothing to draw on.
    return getWindowBackend() == eWindowBackend::Headless ? eDeviceBackend::Recording : eDeviceBackend::OpenGL;
}
} // namespace

std::unique_ptr<IDirect3D8> createDirect3D8(eDeviceBackend _backend)
{
    if (_backend == eDeviceBackend::Recording)
        return std::make_unique<cRecordingDirect3D>();
    return std::make_unique<gl::cGlDirect3D>();
}

std::unique_ptr<IDirect3D8> Direct3DCreate8(UINT _sdk_version)
{
    if (_sdk_version != D3D_SDK_VERSION)
        return nullptr;
    if (factory())
        return factory()();
    return createDirect3D8(defaultBackend());
}

void setDirect3DFactory(fDirect3DFactory _factory)
{
    factory() = std::move(_factory);
}
} // namespace Platform
