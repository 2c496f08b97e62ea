#pragma once
#include "src/Game/Board/Items/BasicItem.h"
#include "src/Game/Board/Matches/SnakeMatch.h"

#include "engine/base/Math.h"

class cBasicCell;
class cItem;

/// The electric snake's match: the chain's items go one after the other, each with a burst in the
/// snake's colour. With the snake's colour upgraded every item also throws a lightning link to the
/// nearest idle item of its own colour and takes it along. Made from the "ElectroSnakeMatch" prototype;
/// deletes itself at the end of match.
class cElectroSnakeMatch : public cSnakeMatch
{
public:
    cElectroSnakeMatch() = default;
    cElectroSnakeMatch(const cElectroSnakeMatch& _source);
    ~cElectroSnakeMatch() noexcept(false) override = default;

    void match() override;
    /// "TimePerItem" and "MatchTime"; an absent or empty attribute keeps the value.
    void loadXML(Engine::iXML* _xml) override;

    /// The nearest idle item of _color by cell steps in the four directions from _from's cell; of two at
    /// the same number of steps, the one whose cell is queued first (directions 0 to 3 from each cell).
    /// Every search state it sets is 0 again afterwards.
    static cItem* findNearItem(const cItem& _from, const cBasicItem::eItemColor& _color);
    /// The same search from a cell.
    static cItem* findNearItem(cBasicCell* _start, const cBasicItem::eItemColor& _color);
    /// The angle in degrees of a link along _delta: 0 to the right, 180 to the left, negative downwards
    /// (positive y).
    static Engine::Float linkAngle(const Engine::Vector2& _delta);

    const Engine::Float& getTimePerItem() const { return m_time_per_item; }
    const Engine::Float& getMatchTime() const { return m_match_time; }

private:
    /// The link from _from to _to, starting after _delay.
    void throwLink(const cItem& _from, const cItem& _to, Engine::Float _delay) const;

    Engine::Float m_time_per_item = 0.2f; // seconds between two items with the colour upgraded
    Engine::Float m_match_time = 0.7f;    // seconds the whole chain takes otherwise
};
