#pragma once
#include "engine/base/Types.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Texture.h"
#include "engine/resources/ResourceInfo.h"

#include "platform/d3d8/Device.h"

#include <map>

namespace Engine
{
class iXML;

/// One image on the device and the named frames of it. Either an atlas document (a path ending in
/// ".atlas": an XML file whose root names the image in "texture" and whose children are frames with
/// "id", "rect", "source_size" and "source_offset"), or a single image registered under its path followed
/// by SINGLE_IMAGE_SUFFIX, whose every frame id gives the whole image. Owns the device texture (managed
/// pool); the document belongs to the resource manager. Textures hold it; the resource manager's sweep
/// unloads it when the last one is gone.
class cAtlas : public iResource, public iAtlasInfo
{
public:
    static constexpr Int resourceType = RT_ATLAS;
    static constexpr const char* SINGLE_IMAGE_SUFFIX = ">null_atlas";

    explicit cAtlas(const String& _name);
    ~cAtlas() noexcept(false) override;

    Int getType() const override { return RT_ATLAS; }
    /// Releases the device texture (taking its memory off the graphics device's total).
    void preUpdate() override;
    /// Loads again; expects preUpdate to have run.
    void update() override;
    void load(const String& _name);

    /// The frame of the id (case-insensitive); false and _out unchanged when the document lacks it. An atlas
    /// without frames gives the whole image for every id.
    Bool getFrame(const String& _id, sAtlasFrame& _out) const;

    Platform::IDirect3DTexture8* getTexture() const { return m_texture; }
    const String& getTextureName() const { return m_textureName; }
    iXML* getDocument() const { return m_document; }
    /// Image size over texture size: below 1 when the device texture was enlarged.
    Float getScaleU() const { return m_scaleU; }
    Float getScaleV() const { return m_scaleV; }
    UInt getImageWidth() const { return m_imageWidth; }
    UInt getImageHeight() const { return m_imageHeight; }

    UInt getTextureWidth() const override { return m_textureWidth; }
    UInt getTextureHeight() const override { return m_textureHeight; }
    UInt getMemory() const override { return m_memory; }
    Bool hasDocument() const override { return m_document != nullptr; }

private:
    void readFrames();
    void releaseTexture();

    String m_textureName;
    Platform::IDirect3DTexture8* m_texture = nullptr; // owned
    UInt m_memory = 0;                                // counted in the graphics device's texture memory
    iXML* m_document = nullptr;                       // the resource manager's
    Float m_scaleU = 1.0f;
    Float m_scaleV = 1.0f;
    UInt m_textureWidth = 0;
    UInt m_textureHeight = 0;
    UInt m_imageWidth = 0;
    UInt m_imageHeight = 0;
    std::map<String, sAtlasFrame> m_frames; // by lower-cased id
};

/// Lets the resource manager make textures and atlases.
void registerTextureResources();
} // namespace Engine
