#pragma once
#include "src/Game/Board/Items/RollingItem.h"
#include "src/Game/Board/Cell.h"

#include "engine/UI/Registry.h"

#include <list>
#include <set>

namespace Engine
{
struct sSoundInstance;
}

/// Items chained by a snake, in chain order; the list does not own them.
using ITEMS_LIST = std::list<cItem*>;

/// The base of the two snakes: the player presses one and drags a chain over the items it may creep on,
/// on a board darkened except for the reachable cells. The base keeps the press and release rules, the
/// reachable-cell flood fill, the path search to the item under the cursor, merging and pruning the
/// chain, going back and the board's possible-move query; the subclass walks its visual along the chain
/// and makes the match. It owns its drag sound; the items and cells it lists are the board's.
class cSnakeMatch;

class cSnakeItem : public cRollingItem
{
public:
    using CELLS_SET = std::set<cCell*, Engine::UI::sViewOrder>;

    explicit cSnakeItem(Engine::cView* _parent = nullptr);
    /// A clone starts at rest: no reachable cells, no trail, no drag sound.
    cSnakeItem(const cSnakeItem& _source);
    ~cSnakeItem() noexcept(false) override;

    // The view and the button
    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void clicked() override;
    void unclicked() override;
    void forceFree() override;
    void select() override;
    void deselect() override;
    cItem* clone() const override = 0;

    // The item model
    void release() override;
    void destroy() override;
    Engine::Bool canFall() const override;
    Engine::Bool isStill() const override;
    /// A neighbour the snake may creep on, whatever colour the record asks for.
    Engine::Bool findPossibleMatch(sPossibleMove& _possible_move) override;
    Engine::String _toString() const override;

    virtual Engine::Bool isActive() const;
    /// The trail is given back newest first, one item a step.
    virtual void goBack();
    /// Starts the subclass's wait for its next step.
    virtual void waitNext() = 0;
    virtual Engine::Bool canCreepOn(const cItem& _item) const = 0;
    /// Turns the finished trail into the subclass's match.
    virtual void matchSelected() = 0;
    /// A straight move of the snake to _target over _time seconds; nothing moves yet.
    virtual void startMoving(const Engine::Vector2& _target, const Engine::Float& _time);
    virtual void movingProc(const Engine::Float& _dt);
    /// Recomputes the reachable cells; the lighting changes only with their number, or when forced.
    virtual void findPaths(const Engine::Bool& _force);
    /// Appends a shortest chain from _from to _target (both ends included); nothing when there is none.
    virtual void findPath(cItem* _from, cItem* _target, ITEMS_LIST& _path);
    /// Extends _path_dst by _path_src, or cuts it back where _path_src runs back over it.
    virtual void applyPath(ITEMS_LIST& _path_dst, const ITEMS_LIST& _path_src);
    /// Cuts the selection at its first entry the snake can no longer take.
    virtual void validateSelected();

    const ITEMS_LIST& getSelection() const { return m_selection; }
    const ITEMS_LIST& getTrail() const { return m_trail; }
    const CELLS_SET& getReachableCells() const { return m_reachableCells; }
    cItem* getHeadItem() const { return m_headItem; }
    cCell* getStartCell() const { return m_startCell; }
    cItem* getCurrentItem() const { return m_currentItem; }
    cItem* getPreviousItem() const { return m_previousItem; }
    const Engine::Bool& isPressed() const { return m_pressed; }
    Engine::sSoundInstance* getDragSound() const { return m_dragSound; }

    /// Whether the list holds the item.
    static Engine::Bool contains(const ITEMS_LIST& _list, const cItem* _item);

protected:
    /// The item may join a path: the subclass allows it, or the chain holds it already.
    Engine::Bool isPassable(const cItem& _item) const;
    /// The creeping rule both snakes share: an idle, valid, matchable, unmatched item of one of the
    /// two colours.
    static Engine::Bool isCreepable(const cItem& _item, Engine::UInt _colorA, Engine::UInt _colorB);
    /// Spends the move's step and hands the trail to the match: its items in order, each joined to the
    /// one before, the snake as main item; the snake's colour, upgrade and itself; a move match; every
    /// item matched and busy, none matching. Then the match goes to the match manager and the snake's
    /// lists are cleared.
    void chainInto(cSnakeMatch* _match, const Engine::String& _sound);
    /// The step the subclass takes when its wait ends with items selected: the chain's own bookkeeping
    /// (pruning, giving the newest item back, taking the next one), then the subclass's move back or
    /// forward onto m_currentItem, or another wait.
    void stepSelection();
    /// Moves back onto m_currentItem after _left was given back.
    virtual void walkBack(cItem* _left) = 0;
    /// Moves forward onto the item just taken, m_currentItem.
    virtual void walkForward() = 0;
    /// Offers the snake's tip at the snake's own position.
    void offerTip(Engine::UInt _tip, Engine::Bool _force);

    cCell* m_startCell = nullptr; // not owned
    CELLS_SET m_reachableCells;   // not owned
    cItem* m_headItem = nullptr;  // not owned
    ITEMS_LIST m_selection;
    ITEMS_LIST m_trail;
    Engine::Bool m_pressed = false;
    Engine::sSoundInstance* m_dragSound = nullptr; // owned
    cItem* m_previousItem = nullptr; // not owned: the chain item the walk left for its current step
    cItem* m_currentItem = nullptr;  // not owned: the item the walk is on or going to

private:
    /// The cursor position the last snake step saw; shared by all snakes, as only one is held at a time.
    inline static Engine::Vector2 sLastCursor{};
    inline static Engine::Bool sCursorSeen = false;
};
