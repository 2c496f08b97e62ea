#pragma once
#include "src/Game/Board/Items/RollingItem.h"

#include <set>

class cBasicCell;
class cResizeMoveTask;

/// The level-1 item of colour 2: selected, it lights every cell of its board pattern whose item would
/// make a match if the two changed places, and jumps there when the player lets go over one of them.
/// Owns its jump task prototype; the target sets hold board items it does not own.
class cFrogItem : public cRollingItem
{
public:
    using tItemSet = std::set<cItem*>;

    explicit cFrogItem(Engine::cView* _parent = nullptr);
    /// A board frog: its own jump task bound to it, the same settings, no targets, no jumps yet.
    cFrogItem(const cFrogItem& _source);
    ~cFrogItem() noexcept(false) override;

    void process() override;
    /// The rolling item's keys, then "UpdatePeriod" and the jump's "JumpMoving".
    void loadXML(Engine::iXML* _xml) override;
    void setPosition(const Engine::Vector2& _position) override;
    void unclicked() override;
    void clicked() override;
    void checkTutorialShow() override;
    /// The jump to one of the targets, over any distance; false, with nothing changed, otherwise.
    Engine::Bool interchange(cItem& _other) override;
    void select() override;
    void deselect() override;
    cItem* clone() const override { return new cFrogItem(*this); }
    void reshowTutorial() override;
    /// One jump the frog could make now; the targets are left empty for the next search.
    Engine::Bool findPossibleMatch(sPossibleMove& _possible_move) override;

    /// Recomputes the targets; _light repaints the board's light around them. The targets are kept
    /// unless they differ from what the board offers now, or _force asks.
    void searchPossibledMoves(Engine::Bool _light, Engine::Bool _force);
    /// Adds _item to the candidates when changing places with it makes a match on either side.
    void addMove(cItem* _item);
    /// The pattern's call for each cell it reaches; _frog is the searching frog.
    static void OnPatternPoint(cBasicCell* _cell, void* _frog, void* _unused);

    const tItemSet& getTargets() const { return m_targets; }
    Engine::Bool isTargetsShown() const { return m_targetsShown; }
    Engine::UInt getUseCount() const { return m_useCount; }
    Engine::Float getUpdatePeriod() const { return m_updatePeriod; }
    const Engine::Vector2& getReleasePoint() const { return m_releasePoint; }
    const cResizeMoveTask& getJumpTask() const { return *m_jumpTask; }

private:
    static Engine::Bool taskJumpWait(void* _data);

    cResizeMoveTask* m_jumpTask = nullptr; // owned prototype of every jump
    Engine::Float m_updatePeriod = 0.4f;   // read and copied; nothing paces the search by it
    Engine::Bool m_targetsShown = false;
    tItemSet m_targets;    // not owned: the lit items
    tItemSet m_candidates; // not owned: scratch of one pattern walk
    Engine::Vector2 m_releasePoint{};
    Engine::UInt m_useCount = 0; // jumps of this frog object
};
