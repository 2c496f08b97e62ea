#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

/// Colour 0, level 2: a corner of any colour. For each colour among its neighbours it counts the lines
/// of that colour through it together; matched, it sounds "BonusBrownExp".
class cCornerUniversalItem : public cDraggingItem
{
public:
    explicit cCornerUniversalItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cCornerUniversalItem(const cCornerUniversalItem& _source) = default;

    void checkTutorialShow() override;
    cItem* clone() const override { return new cCornerUniversalItem(*this); }
    void reshowTutorial() override;
    void match() override;
    /// Takes each neighbour's colour in turn and leaves with its own again, whatever the result.
    Engine::Bool checkMatch(cBasicMatch* _match) override;
};
