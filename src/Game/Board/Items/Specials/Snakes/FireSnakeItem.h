#pragma once
#include "src/Effects/EatenItemEffect.h"
#include "src/Game/Board/Items/FramedEffect.h"
#include "src/Game/Board/Items/Specials/Snakes/SnakeItem.h"
#include "src/Game/Board/Items/StoredState.h"

#include <list>

namespace Engine
{
class cPyroEffect;
}

namespace Snakes
{
/// The head's pose after a turn: the way it faces, whether it is drawn mirrored and the change of angle.
struct sTurn
{
    Engine::UInt direction = 4;
    Engine::Bool mirrored = false;
    Engine::Float delta = 0.0f; // degrees
};

/// Turning the head from _from (4: none yet) to _to: a quarter turn is drawn by the angle, a reversal by
/// the mirror alone (mirrored for directions 1 and 2), and a quarter turn that also flips the mirror turns
/// the other way.
sTurn turnHead(Engine::UInt _from, Engine::UInt _to, Engine::Bool _mirrored);
} // namespace Snakes

/// The fire snake (colour 4, level 1), shown as a dragon: its head crawls along the chain over items of
/// colours 2 and 4, turning to face its way, and eats each item it reaches, leaving a body segment on the
/// items it has passed; backing up gives the items back and takes the segments away. The finished chain
/// becomes one dragon match. The body segments are child views of the eaten items and die with them; the
/// snake only lists them. The start effect lives under the effects manager and the snake discards it.
class cFireSnakeItem : public cSnakeItem
{
public:
    using cSmoke = cFramedEffect<Engine::cPyroEffect>;

    explicit cFireSnakeItem(Engine::cView* _parent = nullptr);
    /// A clone at rest: no body, no start effect; smokes only with an upgrade of 1 or more.
    cFireSnakeItem(const cFireSnakeItem& _source);
    ~cFireSnakeItem() noexcept(false) override;

    /// The smokes' "LeftSmoke" and "RightSmoke", the rolling item's keys, then "InitEatDirection",
    /// "EatTime", the look "Eating", the turn times and looks and the eaten item's effect.
    void loadXML(Engine::iXML* _xml) override;
    /// The smokes show the snake's frame.
    void process() override;
    /// While the snake is in use it moves without rolling; the smokes follow.
    void setPosition(const Engine::Vector2& _position) override;
    void setPositionPlain(const Engine::Vector2& _position) override;
    void setDeep(Engine::Float _deep) override;
    // The smokes switch to the pose's group: 0 vertical, 1 horizontal, 2 face, 3 eating.
    void makeFace() override;
    void makeHorizontal() override;
    void makeVertical() override;
    void checkTutorialShow() override;
    cItem* clone() const override { return new cFireSnakeItem(*this); }
    void reshowTutorial() override;
    void waitNext() override;
    Engine::Bool canCreepOn(const cItem& _item) const override;
    void matchSelected() override;
    void walkBack(cItem* _left) override;
    void walkForward() override;
    Engine::String _toString() const override;

    virtual void eatForward();
    virtual void eatBack();
    virtual void rotatingPrepare();
    virtual void rotatingProc();
    virtual void eatStart();
    virtual void makeEating();
    virtual void createTail();
    virtual void removeTail();
    virtual void showEaten();

    static Engine::Bool taskWaitNextProc(void* _data);
    static void taskWaitNextEnd(void* _data);
    static Engine::Bool taskEatProc(void* _data);
    static void taskEatEnd(void* _data);

    const std::list<Engine::cPyroEffect*>& getTailEffects() const { return m_tailEffects; }
    Engine::cPyroEffect* getStartEffect() const { return m_startEffect; }
    const Engine::Bool& isEating() const { return m_eating; }
    const Engine::Bool& isMouthClosing() const { return m_mouthClosing; }
    const Engine::UInt& getEatDirection() const { return m_eatDirection; }
    const Engine::Bool& isMirrored() const { return m_mirrored; }
    const Engine::Float& getEatTime() const { return m_eatTime; }
    const cStoredState& getEatingState() const { return m_eatingState; }
    const Engine::Float& getRotateOnTime() const { return m_rotateOnTime; }
    const Engine::Float& getRotateOffTime() const { return m_rotateOffTime; }
    const Engine::Float& getRotateAroundTime() const { return m_rotateAroundTime; }
    const cStoredState& getRotateOnState() const { return m_rotateOnState; }
    const cStoredState& getRotateOffState() const { return m_rotateOffState; }
    cEatenItemEffect* getEatenEffect() const { return m_eatenEffect; }
    cSmoke* getLeftSmoke() const { return m_leftSmoke; }
    cSmoke* getRightSmoke() const { return m_rightSmoke; }

private:
    void step();
    /// The move ends with nothing made: the head turns to +x and the snake comes to rest.
    void turnToRest();
    /// Both smokes, when there are any, at the snake's position, depth and frame.
    void placeSmokes();
    void setSmokeGroup(Engine::UInt _group);

    std::list<Engine::cPyroEffect*> m_tailEffects; // child views of the chain: back, tail, bridge (or null)
    Engine::Bool m_eating = false;
    Engine::Bool m_mouthClosing = false;
    Engine::UInt m_eatDirection = 4; // cell direction the head faces; 4 none
    Engine::UInt m_nextDirection = 4;
    Engine::Bool m_mirrored = false;
    cStoredState m_eatingState;
    Engine::Float m_eatTime = 1.0f;             // seconds a step
    Engine::cPyroEffect* m_startEffect = nullptr; // under the effects manager; discarded by the snake
    Engine::Bool m_backward = false;
    // Settings the item file carries for a turn that takes time and for the eaten item's effect; they are
    // read and copied with the snake, but the turn is drawn at once and no item is shown being eaten.
    Engine::Float m_rotateOnTime = 0.3f;
    Engine::Float m_rotateOffTime = 0.3f;
    Engine::Float m_rotateAroundTime = 0.3f;
    cStoredState m_rotateOnState;
    cStoredState m_rotateOffState;
    cEatenItemEffect* m_eatenEffect = nullptr; // under the snake's parent, hidden; discarded by the snake
    cSmoke* m_leftSmoke = nullptr;  // child view; none on a snake without upgrade
    cSmoke* m_rightSmoke = nullptr; // child view
};
