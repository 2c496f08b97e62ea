#pragma once
#include "engine/base/Types.h"

namespace Engine
{
class iResource;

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

/// What the memory report reads of a texture; the texture resource implements it.
class iTextureInfo
{
public:
    /// The atlas the texture holds a reference on, or null.
    virtual iResource* getAtlasResource() const = 0;

protected:
    ~iTextureInfo() = default;
};
} // namespace Engine
