/*
 * Makes emitters and textures from one parsed effect file. The content is shared with every
 * emitter made from it, so it lives until the last holder is gone, and textures made later appear
 * in the content that earlier emitters already hold. Textures and bitmaps are matched by index,
 * and an empty texture slot marks a bitmap not yet converted.
 */
#include "platform/pyro/ParticleFile.h"

#include "platform/pyro/Emitter.h"
#include "platform/pyro/Exception.h"
#include "platform/pyro/Graphics.h"
#include "platform/pyro/Library.h"

namespace Platform
{
cParticleFile::cParticleFile(cParticleLibrary& _library, std::shared_ptr<sPyroContent> _content)
    : m_library(_library), m_content(std::move(_content))
{
}

cParticleFile::~cParticleFile() = default;

const sEmitterDefinition* cParticleFile::getEmitter(std::size_t _index) const
{
    return _index < m_content->emitters.size() ? &m_content->emitters[_index] : nullptr;
}

std::unique_ptr<cParticleEmitter> cParticleFile::createEmitter(const std::string& _name) const
{
    for (std::size_t i = 0; i < m_content->emitters.size(); ++i)
        if (m_content->emitters[i].name == _name)
            return std::make_unique<cParticleEmitter>(m_content, i, m_library, m_library.nextEmitterSeed());
    throw CPyroException("no emitter \"" + _name + "\" in the file");
}

void cParticleFile::createTextures()
{
    std::string missing;
    for (std::size_t i = 0; i < m_content->bitmaps.size(); ++i)
    {
        // Finished textures are kept, so calling again after a failure retries only the missing
        // ones.
        if (m_content->textures[i])
            continue;
        m_content->textures[i].reset(makeTexture(m_content->bitmaps[i]));
        if (!m_content->textures[i])
            missing += (missing.empty() ? "" : ", ") + ("\"" + m_content->bitmaps[i].name + "\"");
    }
    if (!missing.empty())
        throw CPyroException("bitmaps missing: " + missing);
}

// The caller takes over the one reference to the returned texture.
IDirect3DTexture8* cParticleFile::makeTexture(sPyroContent::sBitmap& _bitmap)
{
    const fLoadPyroBitmap load = m_library.getBitmapLoader();
    const cParticleGraphics* graphics = m_library.getGraphics();
    if (load == nullptr || graphics == nullptr)
        return nullptr;
    cPyroInput input(_bitmap.bytes.data(), _bitmap.bytes.size());
    // Its pixels start out null, so a loader that fails without touching it leaves nothing to copy
    // or free.
    sPyroBitmap decoded;
    const bool loaded = load(input, decoded);
    IDirect3DTexture8* texture = nullptr;
    if (loaded && decoded.pixels != nullptr && decoded.width > 0 && decoded.height > 0 &&
        SUCCEEDED(graphics->getDevice()->CreateTexture(UINT(decoded.width), UINT(decoded.height), 1, 0,
                                                       D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture)))
    {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0)))
        {
            // The loader gives red, green, blue, alpha; the texture keeps blue, green, red, alpha.
            const auto* from = reinterpret_cast<const std::uint8_t*>(decoded.pixels);
            for (int y = 0; y < decoded.height; ++y)
            {
                // Rows start at multiples of Pitch, which may exceed width * 4, while the decoded
                // pixels are packed and simply run on.
                auto* to = static_cast<std::uint8_t*>(locked.pBits) + std::ptrdiff_t(y) * locked.Pitch;
                for (int x = 0; x < decoded.width; ++x, from += 4, to += 4)
                {
                    // The pixel 10, 20, 30, 255 is stored as 30, 20, 10, 255.
                    to[0] = from[2];
                    to[1] = from[1];
                    to[2] = from[0];
                    to[3] = from[3];
                }
            }
            texture->UnlockRect(0);
            _bitmap.width = UINT(decoded.width);
            _bitmap.height = UINT(decoded.height);
        }
        else
        {
            // Null makes createTextures report the bitmap as missing instead of keeping a texture
            // with no picture.
            texture->Release();
            texture = nullptr;
        }
    }
    // Reached after failures too, so pixels left by an unsuccessful load are also given back. The
    // texture has its own copy by now.
    if (decoded.pixels != nullptr && m_library.getBitmapFreer() != nullptr)
        m_library.getBitmapFreer()(decoded.pixels);
    return texture;
}

std::size_t cParticleFile::getSystemMemory() const
{
    std::size_t bytes = sizeof(sPyroContent);
    for (const sPyroContent::sBitmap& bitmap : m_content->bitmaps)
        bytes += bitmap.bytes.size();
    for (const sEmitterDefinition& emitter : m_content->emitters)
        bytes += sizeof emitter + (emitter.size.keys.size() + emitter.color.keys.size() + emitter.alpha.keys.size()) *
                                      sizeof(sPyroCurve::sKey);
    return bytes;
}

std::size_t cParticleFile::getTextureMemory() const
{
    std::size_t bytes = 0;
    // Width and height are set only once a texture is filled, hence the test. A 64 x 32 bitmap
    // counts 8192 bytes: one level, 4 bytes a pixel.
    for (std::size_t i = 0; i < m_content->bitmaps.size(); ++i)
        if (m_content->textures[i])
            bytes += std::size_t(m_content->bitmaps[i].width) * m_content->bitmaps[i].height * 4;
    return bytes;
}
} // namespace Platform
