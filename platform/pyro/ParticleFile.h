#pragma once
#include "platform/pyro/Definition.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Platform
{
class cParticleLibrary;
class cParticleEmitter;

/// One loaded effect file: its emitter definitions and its bitmaps, which become textures on demand.
class cParticleFile
{
public:
    cParticleFile(cParticleLibrary& _library, std::shared_ptr<sPyroContent> _content);
    ~cParticleFile();

    std::size_t getEmitterCount() const { return m_content->emitters.size(); }
    /// The definition at _index, or null past the last.
    const sEmitterDefinition* getEmitter(std::size_t _index) const;
    /// A new emitter of the named definition; throws CPyroException when the file has none of that name.
    std::unique_ptr<cParticleEmitter> createEmitter(const std::string& _name) const;

    /// Turns every bitmap into a texture through the library's bitmap loader and graphics adapter. Bitmaps
    /// that fail draw as plain quads; when any failed, throws CPyroException naming them after trying all.
    void createTextures();

    /// Bytes the file keeps in memory, and bytes of its textures.
    std::size_t getSystemMemory() const;
    std::size_t getTextureMemory() const;

private:
    /// Null when the bitmap cannot be decoded or made into a texture.
    IDirect3DTexture8* makeTexture(sPyroContent::sBitmap& _bitmap);

    cParticleLibrary& m_library;
    std::shared_ptr<sPyroContent> m_content;
};
} // namespace Platform
