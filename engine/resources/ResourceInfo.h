#pragma once
#include "engine/base/Types.h"
#include "engine/files/Resource.h"

namespace Engine
{

/// What the memory report reads of an atlas; the atlas resource implements it.
class iAtlasInfo
{
public:
    virtual UInt getTextureWidth() const = 0;
    virtual UInt getTextureHeight() const = 0;
    /// The image's byte size as loaded (width x height x 4).
    virtual UInt getMemory() const = 0;
    virtual Bool hasDocument() const = 0;

protected:
    ~iAtlasInfo() = default;
};

/// Where a texture's picture lies in its image, in pixels: what the controls build quads from.
struct sTexturePlacement
{
    Bool on_page = false; // a sub-image of an atlas document; otherwise the whole of a plain image
    Float page_width = 0.0f;
    Float page_height = 0.0f;
    Float left = 0.0f; // the picture's rectangle in the image
    Float top = 0.0f;
    Float right = 0.0f;
    Float bottom = 0.0f;
    Float source_width = 0.0f; // the untrimmed picture
    Float source_height = 0.0f;
    Float margin_left = 0.0f; // what trimming took off each side
    Float margin_top = 0.0f;
    Float margin_right = 0.0f;
    Float margin_bottom = 0.0f;
};

/// What the memory report and the controls read of a texture; the texture resource implements it.
class iTextureInfo
{
public:
    /// The atlas the texture holds a reference on, or null.
    virtual iResource* getAtlasResource() const = 0;
    /// False for an atlas path whose frame the atlas lacks.
    virtual Bool isFound() const = 0;
    virtual sTexturePlacement getPlacement() const = 0;

    /// The texture information of a resource; null for null or for a resource that is no texture.
    static const iTextureInfo* of(const iResource* _resource) { return dynamic_cast<const iTextureInfo*>(_resource); }

protected:
    ~iTextureInfo() = default;
};
} // namespace Engine
