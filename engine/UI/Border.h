#pragma once
#include "engine/UI/Picture.h"


namespace Engine
{
/// A picture drawn in nine pieces: corners at one unit per texel, edges and middle stretched or tiled
/// over the rest. Its layout node may also declare decorative layers, made as its children.
class cBorder : public cPicture
{
public:
    explicit cBorder(cView* _parent = nullptr);

    void loadXML(iXML* _xml) override;

    Vector2 m_sliceTopLeft{};
    Vector2 m_sliceBottomRight{};
    Vector2 m_outset{};
    Bool m_tileTop = false;
    Bool m_tileLeft = false;
    Bool m_tileRight = false;
    Bool m_tileBottom = false;
    Bool m_tileMiddle = false;

protected:
    void makeSprites(std::vector<sSprite>& _sprites, UInt _frame, Float _alpha) override;

private:
    struct sRect
    {
        Float left, top, right, bottom;
    };
    void addPiece(std::vector<sSprite>& _sprites, const sRect& _source, const sRect& _target, Bool _tiled,
                  UInt _color) const;
    void addQuad(std::vector<sSprite>& _sprites, const sRect& _source, const sRect& _target, UInt _color) const;

    // The page the first picture lies on, in texels; zero without a picture.
    Float m_pageWidth = 0.0f;
    Float m_pageHeight = 0.0f;
    Bool m_onAtlas = false; // the picture is a frame of an atlas page, not a whole image
};

namespace UI
{
/// The deepest level below its root at which a layer may be made.
constexpr UInt MAX_LAYOUT_DEPTH = 64;

/// Makes the decorative layers that a layout node declares, as children of _owner, each loaded from
/// its own node; every new layer is recorded in _made when given. Throws, naming the file, when a
/// layer would stand deeper than MAX_LAYOUT_DEPTH below its root.
void loadLayers(cView* _owner, iXML* _xml, UI::VIEW_SET* _made = nullptr);
} // namespace UI
} // namespace Engine
