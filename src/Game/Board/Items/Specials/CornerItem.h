#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

/// Colour 0, level 1: counts the items of its colour in all four directions together, so an L, a T or
/// a cross through it matches once the whole shape reaches the match length.
class cCornerItem : public cDraggingItem
{
public:
    explicit cCornerItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cCornerItem(const cCornerItem& _source) = default;

    void checkTutorialShow() override;
    cItem* clone() const override { return new cCornerItem(*this); }
    void reshowTutorial() override;
    /// One graph from the item through all four neighbours of its colour; the marks it sets are cleared.
    Engine::Bool checkMatch(cBasicMatch* _match) override;
};
