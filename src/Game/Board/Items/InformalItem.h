#pragma once
#include "src/Game/Board/Items/RollingItem.h"

/// A blocked item (block 4), a stone with a look of its own: it falls but never matches or swaps, and
/// only a blast breaks it.
class cInformalItem : public cRollingItem
{
public:
    explicit cInformalItem(Engine::cView* _parent = nullptr) : cRollingItem(_parent) {}
    cInformalItem(const cInformalItem& _source) = default;

    /// Plays "BreakInformal" and nothing else.
    void clicked() override;
    /// No swing after a move: it falls on or turns back to its front.
    void afterMoved() override;
    /// It has no eyes: a resting stone only takes its face at frame 0.
    void openEyes() override;
    void closeEyes() override;
    /// Breaks: the ordinary destruction, then the unblock score, never multiplied.
    void destroy() override;
    cItem* clone() const override { return new cInformalItem(*this); }

    virtual Engine::Bool isFrontFrame() const { return (getAnimFrame() & 7) == 0; }
};
