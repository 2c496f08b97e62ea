#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/Picture.h"

class cBasicCell;
class cCell;

/// The geometry of a bolt picture, apart from any view so tables can check it.
namespace Bolt
{
/// Degrees: a row bolt lies flat, a column bolt stands upright.
Engine::Float angleOf(cBasicCell::eCellDirection _direction);
/// The picture's centre: the board's x and the cell's y for a row, the cell's x and the board's y for a
/// column, so it spans the whole board through the cell.
Engine::Vector2 positionOf(cBasicCell::eCellDirection _direction, const Engine::Vector2& _board,
                           const Engine::Vector2& _cell);
/// The single bolt's direction: the item's own, a quarter turn on when it fires perpendicular.
cBasicCell::eCellDirection singleDirection(cBasicCell::eCellDirection _direction, Engine::Bool _perpendicular);
} // namespace Bolt

/// The lightning: when it is destroyed it fires a bolt along its row (or its column), or the cross once
/// upgraded. The bolts themselves are class-level: long matches fire them without a lightning item,
/// visibly on the board and silently on the board model.
class cLightningItem : public cDraggingItem
{
public:
    /// The bolt picture: fades in, stays its live time from the start, then fades out.
    class cLightningEffect : public Engine::cPicture
    {
    public:
        explicit cLightningEffect(Engine::cView* _parent = nullptr) : Engine::cPicture(_parent) {}
        cLightningEffect(const cLightningEffect& _source) = default;

        void process() override;
        /// The picture keys, then "DeferDestroyTime" and "LiveTime".
        void loadXML(Engine::iXML* _xml) override;

        /// Seconds between the bolt and the death of the items it hits.
        virtual const Engine::Float& getDeferDestroyTime() const { return m_deferDestroyTime; }
        /// Shows the picture from nothing; at the end it is discarded or, without _discard, hidden.
        virtual void start(const Engine::Bool& _discard);

        const Engine::Float& getLiveTime() const { return m_liveTime; }

    private:
        Engine::Float m_deferDestroyTime = 0.3f;
        Engine::Float m_liveTime = 0.5f;
        Engine::Float m_timeLeft = 0.0f; // counts down after start; 0 or less never ends the picture
        Engine::Bool m_discardOnEnd = false;
    };

    explicit cLightningItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cLightningItem(const cLightningItem& _source) = default;

    /// The rolling item's keys, then "PerpendicularBolt".
    void loadXML(Engine::iXML* _xml) override;
    void checkTutorialShow() override;
    void reshowTutorial() override;
    cItem* clone() const override { return new cLightningItem(*this); }
    /// Fires the item's bolt once, then the item's own destruction.
    void destroy() override;

    const Engine::Bool& isExploded() const { return m_exploded; }
    const Engine::Bool& isPerpendicularBolt() const { return m_perpendicularBolt; }

    /// The cross from the cell: its column, then its row.
    static void lightningBolt(cCell* _cell, Engine::UInt _multiplier);
    /// From the cell along the direction and the opposite one, the cell itself left alone: each valid,
    /// idle-enough item hit dies after the picture's delay and scores times _multiplier + 1.
    static void lightningBoltWithEffect(cCell* _cell, const eCellDirection& _direction, Engine::UInt _multiplier);
    /// The board model's bolt: the valid items on the line die at once.
    static void lightningBolt(cBasicCell* _cell, const eCellDirection& _direction);
    /// The board model's cross, whatever the item that fires it.
    static void silentLightningBolt(cBasicCell* _cell);

private:
    /// The item's visible bolt: the cross when upgraded, else the single line.
    void explosion(const Engine::UInt& _multiplier);

    eCellDirection m_boltDirection = eCellDirection::PrevColumn; // the single bolt runs along the row
    Engine::Bool m_exploded = false;
    Engine::Bool m_perpendicularBolt = false;
};
