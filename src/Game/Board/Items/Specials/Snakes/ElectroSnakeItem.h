#pragma once
#include "src/Common/DynamicControl.h"
#include "src/Game/Board/Items/Specials/Snakes/SnakeItem.h"

#include "engine/UI/PyroEffect.h"

#include <list>

namespace Snakes
{
/// The angle in degrees of a bolt's bridge towards a neighbour _half away: the cell direction times 90,
/// plus 45 on a diagonal board and 90 on a square one.
Engine::Float bridgeAngle(const Engine::Vector2& _half, Engine::Bool _diagonal);
} // namespace Snakes

/// The electric snake (colour 5, level 1): a spark runs along the chain over items of colours 3 and 5,
/// joining each item to the one before by a bolt; the finished chain becomes one electric-snake match.
/// The spark and the bolts are child views of the snake and the chain items and die with them; the
/// snake only lists them.
class cElectroSnakeItem : public cSnakeItem
{
public:
    using cSpark = cDynamicControl<Engine::cPyroEffect>;

    explicit cElectroSnakeItem(Engine::cView* _parent = nullptr);
    /// A clone at rest, with its own looping "LightningDraging" sound, not started.
    cElectroSnakeItem(const cElectroSnakeItem& _source);
    ~cElectroSnakeItem() noexcept(false) override = default;

    /// The rolling item's keys, then "CursorSpeed".
    void loadXML(Engine::iXML* _xml) override;
    void checkTutorialShow() override;
    cItem* clone() const override { return new cElectroSnakeItem(*this); }
    void reshowTutorial() override;
    void waitNext() override;
    Engine::Bool canCreepOn(const cItem& _item) const override;
    void matchSelected() override;
    void walkBack(cItem* _left) override;
    void walkForward() override;

    /// The bolt from the previous item to the current one.
    virtual void createBolt();
    /// Removes the newest bolt.
    virtual void deleteBolt();

    static void taskWaitEnd(void* _data);
    static void onBoltMoved(cSpark* _spark);
    static void onBoltBackMoved(cSpark* _spark);

    cSpark* getCursorEffect() const { return m_cursorEffect; }
    const std::list<Engine::cPyroEffect*>& getBoltEffects() const { return m_boltEffects; }
    const Engine::Float& getCursorSpeed() const { return m_cursorSpeed; }

private:
    /// The move ends with nothing made: the spark goes and the snake is at rest.
    void returnToRest();
    /// The spark runs to the cell of _item; without a spark it arrives at once.
    void runSpark(cItem* _item, Engine::Bool _back);
    /// The spark is on the new current item: a bolt drawn (forward) or removed (back), then the wait.
    void arrive(Engine::Bool _back);
    void step();

    cSpark* m_cursorEffect = nullptr;               // child view
    std::list<Engine::cPyroEffect*> m_boltEffects;   // child views of the chain: tail, bridge (or null)
    Engine::Float m_cursorSpeed = 1000.0f;           // view units per second
};
