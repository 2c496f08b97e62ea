#pragma once
#include "src/Common/AnimatedControl.h"
#include "src/Game/Board/Items/BlockerExtras.h"
#include "src/Game/Board/Items/RollingItem.h"

#include "engine/UI/Picture.h"

/// An item bound by lianas once or twice (block 2 or 3): it matches but never swaps, and each match it
/// takes part in cuts one liana; the last cut leaves a free item of the same kind in its cell.
class cCagedItem : public cRollingItem
{
public:
    /// The prototype, under the board.
    explicit cCagedItem(Engine::cView* _parent = nullptr);
    /// A board instance: the item part of _target, the lianas of the prototype _item.
    cCagedItem(const cCagedItem& _item, const cItem& _target);
    /// Built like a board instance, so that the copy has lianas of its own.
    cCagedItem(const cCagedItem& _source);

    /// The rolling item's keys, then "life" (1 or more, else the file is refused), "FrontDeepOffset",
    /// "BackDeepOffset", the pictures "Front" and "Back", one frame per life, the optional "Flare" and
    /// "ItemLeap".
    void loadXML(Engine::iXML* _xml) override;
    void setPosition(const Engine::Vector2& _position) override;
    void setDeep(Engine::Float _deep) override;
    /// Plays "ItemCantMove"; never selects.
    void clicked() override;
    /// The lianas' tip instead of the prize hints of an ordinary item.
    void checkTutorialShow() override;
    /// The help cloud gives way to the lianas' tip, forced.
    void reshowTutorial() override;
    /// The item and both pictures pulse; the prize does not.
    void leap() override;
    /// One hit of a match: a liana less, or freed by the last one.
    void match() override;
    /// Destroyed by a blast: the unblock score times the multiplier, no liana sounds.
    void destroy() override;
    cItem* clone() const override { return new cCagedItem(*this); }

    const Engine::UInt& getLife() const { return m_life; }
    cAnimatedControl<Engine::cPicture>* getFront() const { return m_front; }
    cAnimatedControl<Engine::cPicture>* getBack() const { return m_back; }
    cMaskedFlareEffect* getFlare() const { return m_extras.getFlare(); }

private:
    void showLife();

    Engine::UInt m_life = 0;
    Engine::Float m_frontDeepOffset = 3.0f;
    Engine::Float m_backDeepOffset = -3.0f;
    cAnimatedControl<Engine::cPicture>* m_front = nullptr; // child view
    cAnimatedControl<Engine::cPicture>* m_back = nullptr;  // child view
    cBlockerExtras m_extras;
};
