/*
 * Keeps an OpenGL texture in step with the texels written through Direct3D locks. The constructor
 * creates every level, each unlock uploads its rectangle, and the system-memory texels are then
 * freed unless a level is still locked or they are marked to stay. The next lock reads all levels
 * back and marks them. Code here that binds or deletes the texture first makes the device's
 * context current and afterwards has the device forget its bound texture.
 */
#include "platform/d3d8/gl/GlTexture.h"

#include "platform/d3d8/gl/GlCheck.h"
#include "platform/d3d8/gl/GlDevice.h"

#include <SDL_opengl.h>

#include <algorithm>

namespace Platform::gl
{
cGlTexture::cGlTexture(cGlDevice* _device, UINT _width, UINT _height, UINT _levels, DWORD _usage, D3DFORMAT _format,
                       D3DPOOL _pool)
    : cMemoryTexture(_device, _width, _height, _levels, _usage, _format, _pool), m_device(_device)
{
    m_device->makeCurrent();
    GLuint name = 0;
    GL_CHECK(glGenTextures(1, &name));
    m_name = name;
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_name));
    // Without this limit OpenGL expects levels down to 1x1, and a shorter chain would be
    // incomplete under a mipmap filter.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(GetLevelCount()) - 1));
    // X8R8G8B8 keeps no alpha: sampled alpha is 1 whatever the fourth byte holds.
    const GLint internal = getFormat() == D3DFMT_X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
    for (UINT i = 0; i < GetLevelCount(); ++i)
        GL_CHECK(glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), internal, static_cast<GLsizei>(level(i).width),
                              static_cast<GLsizei>(level(i).height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                              level(i).texels.data()));
    m_device->forgetBoundTexture();
}

cGlTexture::~cGlTexture()
{
    // Read before leaveOwner so that leaving cannot change the answer; an orphan's name already
    // went in onOrphan.
    const bool owned = !isOrphan();
    leaveOwner();
    if (owned)
        deleteName();
}

void cGlTexture::onOrphan()
{
    // The name goes while m_device is still set, because deleteName does nothing without a device.
    deleteName();
    m_device = nullptr;
}

void cGlTexture::deleteName()
{
    if (m_device == nullptr || m_name == 0)
        return;
    m_device->makeCurrent();
    const GLuint name = m_name;
    GL_CHECK(glDeleteTextures(1, &name));
    m_device->forgetBoundTexture();
    m_name = 0;
}

void cGlTexture::onUnlocked(UINT _level, const RECT& _rect)
{
    m_device->makeCurrent();
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_name));
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    // Rows are stepped by the level's full width: for a 16-texel rectangle in a 64-texel level,
    // OpenGL skips 48 texels after each row.
    GL_CHECK(glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(level(_level).width)));
    const std::uint8_t* first =
        level(_level).texels.data() + std::size_t(_rect.top) * getPitch(_level) + std::size_t(_rect.left) * 4;
    GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(_level), _rect.left, _rect.top, _rect.right - _rect.left,
                             _rect.bottom - _rect.top, GL_BGRA, GL_UNSIGNED_BYTE, first));
    // Pixel-store state outlives the call, and the constructor's uploads expect tightly packed
    // rows.
    GL_CHECK(glPixelStorei(GL_UNPACK_ROW_LENGTH, 0));
    m_device->forgetBoundTexture();
    const auto& all = levels();
    if (m_keeps_texels || std::any_of(all.begin(), all.end(), [](const sLevel& _l) { return _l.locked; }))
        return;
    // Swapping with an empty container gives the memory back, where clear would keep the capacity.
    for (sLevel& level : levels())
        decltype(level.texels)().swap(level.texels);
    m_released = true;
}

void cGlTexture::onLocking(UINT)
{
    if (!m_released || m_device == nullptr)
        return;
    m_released = false;
    m_keeps_texels = true;
    m_device->makeCurrent();
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_name));
    GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 4));
    for (UINT i = 0; i < levels().size(); ++i)
    {
        sLevel& level = levels()[i];
        level.texels.resize(std::size_t{level.width} * level.height * BYTES_PER_TEXEL);
        GL_CHECK(glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(i), GL_BGRA, GL_UNSIGNED_BYTE, level.texels.data()));
    }
    m_device->forgetBoundTexture();
}
} // namespace Platform::gl
