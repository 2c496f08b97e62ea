#pragma once
#include "engine/base/Types.h"
#include "engine/files/Resource.h"
#include "engine/resources/ResourceInfo.h"

namespace Engine
{
class cAtlas;

/// Where one picture lies in its atlas's image, in pixels. A document frame's right and bottom are one
/// past its last column and row; the whole-image frame of a single image ends at width - 1, height - 1.
struct sAtlasFrame
{
    Float left = 0.0f;
    Float top = 0.0f;
    Float right = 0.0f;
    Float bottom = 0.0f;
    Float sourceWidth = 0.0f;  // the untrimmed picture
    Float sourceHeight = 0.0f;
    Float offsetX = 0.0f;      // where the stored rectangle starts in the untrimmed picture
    Float offsetY = 0.0f;
    Float marginRight = 0.0f;  // trimmed space right of and below the stored rectangle
    Float marginBottom = 0.0f;

    friend bool operator==(const sAtlasFrame&, const sAtlasFrame&) = default;
};

/// A picture the engine draws: one frame of an atlas, named "atlas path:frame id"
/// ("ui/menu.atlas:button_ok"), or the whole of a plain image ("logo/back.png"). Made by the resource
/// manager (getTexture), given back with release. Holds one reference on its atlas, which owns the device
/// texture that all the atlas's frames share.
///
/// A sprite of a document frame takes the texture coordinates left / image width, top / image height,
/// right / image width, bottom / image height (getAtlas()->getImageWidth() and so on); the graphics
/// device scales them by the atlas's scaleU and scaleV when it draws.
class cTexture : public iResource, public iTextureInfo
{
public:
    static constexpr Int resourceType = RT_TEXTURE;

    /// Loads the atlas (throws when it cannot) and looks the frame up; a frame id the atlas lacks leaves
    /// isFound() false and the frame zero.
    explicit cTexture(const String& _name);
    ~cTexture() noexcept(false) override;

    Int getType() const override { return RT_TEXTURE; }
    void load(const String& _name);

    cAtlas* getAtlas() const { return m_atlas; }
    Bool isFound() const override { return m_found; }
    const sAtlasFrame& getFrame() const { return m_frame; }

    iResource* getAtlasResource() const override;
    /// A frame of an atlas document lies on its page; a plain image is drawn whole.
    sTexturePlacement getPlacement() const override;

private:
    cAtlas* m_atlas = nullptr; // one reference held
    Bool m_found = false;
    sAtlasFrame m_frame;
};
} // namespace Engine
