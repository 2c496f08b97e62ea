#pragma once
#include "platform/d3d8/detail/MemoryTexture.h"

namespace Platform::gl
{
class cGlDevice;

/// A texture kept in system memory and mirrored in an OpenGL texture: unlocking sends the changed texels.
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
    void onOrphan() override;
    void deleteName();

    cGlDevice* m_device; // not owned; null once orphaned
    unsigned m_name = 0;
    sSampling m_sampling;
};
} // namespace Platform::gl
