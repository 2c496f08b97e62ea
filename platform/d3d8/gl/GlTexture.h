#pragma once
#include "platform/d3d8/detail/MemoryTexture.h"

namespace Platform::gl
{
class cGlDevice;

/// A texture mirrored in an OpenGL texture: unlocking sends the changed texels. Its system-memory copy
/// goes after the first upload and comes back (read from OpenGL) if it is locked again.
class cGlTexture final : public detail::cMemoryTexture
{
public:
    cGlTexture(cGlDevice* _device, UINT _width, UINT _height, UINT _levels, DWORD _usage, D3DFORMAT _format,
               D3DPOOL _pool);
    ~cGlTexture() override;

    unsigned name() const { return m_name; }

    /// The sampling last set on the OpenGL texture (OpenGL keeps it per texture, Direct3D per stage).
    struct sSampling
    {
        int wrap_s = 0;
        int wrap_t = 0;
        int min_filter = 0;
        int mag_filter = 0;
        bool operator==(const sSampling&) const = default;
    };
    sSampling& sampling() { return m_sampling; }

private:
    void onUnlocked(UINT _level, const RECT& _rect) override;
    void onLocking(UINT _level) override;
    void onOrphan() override;
    void deleteName();

    cGlDevice* m_device; // not owned; null once orphaned
    unsigned m_name = 0;
    sSampling m_sampling;
    // A texture written once (a picture loaded) lets its texels go after the upload: OpenGL holds them.
    // Locked again, it reads them back and keeps them from then on (a font page, a particle page).
    bool m_released = false;
    bool m_keeps_texels = false;
};
} // namespace Platform::gl
