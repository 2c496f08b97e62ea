#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"

class cBasicCell;
class cBoardPattern;
class cCell;

namespace Extinguish
{
/// What the extinguisher puts out: the plain items of the fire colour.
Engine::Bool isFire(const cBasicItem& _item);
/// Degrees of the water's flight from _from to _to: 0 toward +x, 90 toward +y.
Engine::Float waterAngle(const Engine::Vector2& _from, const Engine::Vector2& _to);
} // namespace Extinguish

/// The extinguisher: when it is destroyed for any reason it puts out the plain fire-coloured items on
/// its upgrade's pattern around it, which turn into the first colour; a second click on the selected
/// extinguisher fires it. The silent form is class-level and serves the board model.
class cExtinguisherItem : public cDraggingItem
{
public:
    explicit cExtinguisherItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cExtinguisherItem(const cExtinguisherItem& _source) = default;

    /// The rolling item's keys, then "WaterFlyTime" and "ReplaceTime".
    void loadXML(Engine::iXML* _xml) override;
    /// A press on the selected extinguisher activates it.
    void clicked() override;
    /// A release that finds the extinguisher selected and activated fires it.
    void unclicked() override;
    void checkTutorialShow() override;
    void reshowTutorial() override;
    cItem* clone() const override { return new cExtinguisherItem(*this); }
    /// Puts out its pattern once, then the item's own destruction.
    void destroy() override;

    virtual const Engine::Bool& isActivated() const { return m_activated; }
    /// Idle, not held and not yet activated.
    virtual Engine::Bool canActivate() const;
    /// Water and steam to the item, which turns into the first colour after the replace time.
    virtual void recolor(cItem& _item);
    /// A valid, not busy, plain item of the fire colour.
    virtual Engine::Bool canRecolor(cItem& _item);
    /// The visible action on the pattern, always around the extinguisher's own cell.
    void extinguish(const cBoardPattern& _pattern, cCell* _cell);

    const Engine::Bool& isExtinguished() const { return m_extinguished; }
    const Engine::Float& getWaterFlyTime() const { return m_waterFlyTime; }
    const Engine::Float& getReplaceTime() const { return m_replaceTime; }

    /// The board model's action: every fire-coloured plain item on the pattern turns at once.
    static void silentExtingushe(const cBoardPattern& _pattern, cBasicCell* _cell);

private:
    static void onPattern(cBasicCell* _cell, void* _extinguisher, void*);
    static void onSilentPattern(cBasicCell* _cell, void*, void*);

    Engine::Bool m_extinguished = false;
    Engine::Bool m_activated = false; // set by a press on the selected item; never cleared
    Engine::Float m_waterFlyTime = 0.9f; // seconds
    Engine::Float m_replaceTime = 1.5f;  // seconds before a put-out item changes colour
};
