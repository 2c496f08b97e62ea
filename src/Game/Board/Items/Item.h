#pragma once
#include "src/Common/AnimatedObject.h"
#include "src/Game/Board/Items/BasicItem.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/StoredState.h"
#include "src/Tutorial/TipItem.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/Personage.h"

class cCell;
class cComboHighlightEffect;
class cHelpCloud;
class cPrize;
class cResizeSinusTask;

namespace Engine
{
class cPyroEffect;
}

/// The board item on screen: a button that shows the item's frames, carries the item model and animates
/// every change of it (swaps, falls, shakes, eyes, destruction). The board loads one prototype per
/// kind and places clones of it. Its shadow, particle overlays, highlight, prize and help cloud are
/// child views and die with it; it owns the leap task. It is never deleted directly: release hands it
/// to the deferred deletion.
class cItem : public Engine::cButtonPrototype,
              public cBasicItem,
              public Engine::cPersonage,
              public cAnimatedObject,
              public iTipItem
{
public:
    explicit cItem(Engine::cView* _parent = nullptr);
    /// A clone for the board: no cell, no running task, no particle overlays; its own copies of the
    /// shadow, help cloud, prize and leap task.
    cItem(const cItem& _source);
    ~cItem() noexcept(false) override;

    // Names both bases give: the view's liveness test beside the model's validity, the control's tint
    // beside the item colour, the button state beside the stored look.
    using Engine::cView::isValid;
    using Engine::cControl::setColor;
    using Engine::cButtonPrototype::setState;

    // The view
    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void setPosition(const Engine::Vector2& _position) override;
    void setDeep(Engine::Float _deep) override;
    /// Shown by the prize too. The control's own setter is not virtual: set an item's frame through
    /// the item.
    void setAnimFrame(Engine::UInt _frame);
    /// The eyes and the ball move the frame through this, so that an item that carries a prize can keep
    /// it on the same frame (the control's own setter is not virtual).
    virtual void setAnimPosition(Engine::Float _position);
    /// Passed on to the shadow, as setAnimFrame.
    void setRenderType(Engine::ULong _renderType);
    /// False under an open tip's own button (or window): a press there is the tip's, not the stone's.
    Engine::Bool pointInRect(const Engine::Vector2& _point) override;
    void clicked() override;
    void hovered() override;
    void unhovered() override;

    // The item model
    void release() override;
    void destroy() override;
    void match() override;
    void replaceBy(const eItemColor& _color, const eItemLevel& _level, const eItemPrize& _prize,
                   const eItemBlock& _block) override;
    const eItemColor& getColor() const override { return cBasicItem::getColor(); }
    void setColor(const eItemColor& _color) override { cBasicItem::setColor(_color); }
    Engine::Bool canFall() const override;
    Engine::Bool fall() override;
    Engine::Bool isMatchable() const override;
    Engine::Bool isInterchangeable() const override;
    Engine::Bool isValid() const override;
    /// Enabled and still.
    Engine::Bool isIdle() const final;
    /// In its cell and at rest, taking part in nothing that would change the board, whether or not the
    /// item is enabled (a paused board's items are not).
    virtual Engine::Bool isStill() const;
    Engine::Bool checkMatch(cBasicMatch* _match) override;
    Engine::UInt continueMatch(const eCellDirection& _direction, cBasicItem* _from, cMatchGraph& _graph) override;
    cBasicMatch* createMatch() override;
    Engine::String _toString() const override;
    cCell* getCell() const override;
    cItem* getNeighborItem(const eCellDirection& _direction) const override;

    // What a tip asks of the item it points at
    Engine::cControl* getTipView() override { return this; }
    const Engine::cControl* getTipCell() const override { return getCell(); }

    virtual const Engine::Bool& isBusy() const { return m_busy; }
    virtual void setBusy(const Engine::Bool& _busy) { m_busy = _busy; }
    virtual const Engine::UInt& getInterchanged() const { return m_interchanged; }
    virtual void setInterchanged(const Engine::UInt& _role) { m_interchanged = _role; }
    virtual const Engine::Bool& isDestroyed() const { return m_destroyed; }
    virtual const Engine::Bool& isMoving() const { return m_moving; }
    virtual const Engine::Bool& isInertionMoving() const { return m_inertiaActive; }
    virtual const Engine::Bool& isShaking() const { return m_shaking; }
    virtual const Engine::Bool& isSelected() const { return m_selected; }
    virtual void setEyesOpened(const Engine::Bool& _opened);
    virtual const Engine::Bool& isEyesOpening() const { return m_eyesOpening; }
    virtual const Engine::Bool& isEyesOpened() const { return m_eyesOpened; }
    virtual const Engine::Bool& isReplaced() const { return m_replaced; }
    virtual Engine::Bool isInterchanging() const { return m_interchangeProgress < 1.0f; }
    virtual Engine::Bool isIncorrectMoving() const { return m_incorrectProgress < 1.0f; }
    virtual Engine::Bool canShowTutorial();
    virtual void checkTutorialShow();
    /// Ends the motion states; a running task is left alone.
    virtual void stopMoving();
    virtual const Engine::UInt& getLevelUp() const { return m_levelUp; }
    virtual void setLevelUp(const Engine::UInt& _levels) { m_levelUp = _levels; }
    virtual const Engine::UInt& getMatchLength() const { return m_matchLength; }
    virtual void setMatchLength(const Engine::UInt& _length) { m_matchLength = _length; }
    virtual const Engine::Float& getMovingSpeed() const { return m_movingSpeed; }
    virtual void setMovingSpeed(const Engine::Float& _speed) { m_movingSpeed = _speed; }
    virtual cPrize* getAttachedControl() const { return m_attachedControl; }
    /// Only stores the prize; the board makes it a child of the item.
    virtual void setAttachedControl(cPrize* _prize) { m_attachedControl = _prize; }
    virtual const Engine::Float& getMoveDelay() const { return m_moveDelay; }
    virtual void setMoveDelay(const Engine::Float& _delay) { m_moveDelay = _delay; }
    /// A box the size of a board cell, turned with the item. Not the button's hit test, which decides
    /// hover and clicks.
    virtual Engine::Bool pointInCell(const Engine::Vector2& _point);
    /// Places the item without what derived items add to a move.
    virtual void setPositionPlain(const Engine::Vector2& _position);

    // Swaps and moves
    /// Starts a swap with a neighbour: the matches it makes are registered first; true when it started.
    virtual Engine::Bool interchange(cItem& _other);
    virtual void interchangedBy(cItem& _initiator);
    virtual Engine::Bool uninterchange();
    virtual Engine::Bool uninterchangedBy(cItem& _other);
    virtual void onInterchanged();
    virtual void leap();
    /// Destruction starts after the destroy delay plus _extraDelay; once.
    virtual void markDestroyed(const Engine::Float& _extraDelay);
    /// Takes the item out of the player's hand for good.
    virtual void forceFree();
    virtual void shake(const Engine::Vector2& _offset, const Engine::Float& _time, const Engine::Float& _delay);
    virtual void shakeProc(const Engine::Float& _dt);
    virtual void shakeEnd();
    /// To a point, without changing cells.
    virtual void move(const Engine::Vector2 _point);
    /// Into a cell, which holds the item from now on.
    virtual void move(cCell* _cell);
    virtual void cancelMove();
    virtual void afterMoved();
    virtual void incorrectMove();
    virtual void onIncorrectMoved();
    virtual void startInertionMove(const Engine::Vector2& _direction);
    virtual void afterInertionMove();
    /// Matched now; the match step runs after _delay.
    virtual void scheduleMatch(const Engine::Float& _delay);
    /// The first request wins until it has run.
    virtual void scheduleReplace(const eItemColor& _color, const eItemLevel& _level, const eItemPrize& _prize,
                                 const eItemBlock& _block, const Engine::Float& _delay);

    // Eyes, looks and the player
    virtual void openEyes();
    /// A delay of 0 or less draws one from the item's range.
    virtual void openEyesDelayed(const Engine::Float& _delay);
    virtual void closeEyes();
    virtual void closeEyesDelayed(const Engine::Float& _delay);
    virtual void afterEyes(const Engine::Bool& _opened);
    virtual void select();
    virtual void deselect();
    virtual void highlight(const Engine::Bool& _on);
    virtual cItem* clone() const { return new cItem(*this); }
    virtual void makeFace();
    /// Takes the frames and the size of the look when its frames differ; true when it did.
    virtual Engine::Bool setState(const cStoredState& _state);
    virtual void setCurrent();
    virtual void leapPrize();
    virtual const Engine::UInt& getScoreMultiplier() const { return m_scoreMultiplier; }
    virtual void setScoreMultiplier(const Engine::UInt& _multiplier) { m_scoreMultiplier = _multiplier; }
    virtual Engine::Bool isHelpActive() const;
    virtual void hideHelp();
    virtual void reshowTutorial();

    static void onHelpActive(void* _data);
    /// The item the player last picked up; compared, never dereferenced.
    static const cItem* getCurrentItem() { return sCurrentItem; }
    /// A press on an item leaves no item current until its move makes one.
    static void clearCurrent() { sCurrentItem = nullptr; }

    const cStoredState& getFace() const { return m_face; }
    Engine::cPicture* getShadow() const { return m_shadow; }
    Engine::cPyroEffect* getOverlayEffect() const { return m_overlayEffect; }
    Engine::cPyroEffect* getBaseEffect() const { return m_baseEffect; }
    cComboHighlightEffect* getHighlightEffect() const { return m_highlightEffect; }
    cHelpCloud* getHelpCloud() const { return m_helpCloud; }
    cItem* getPartner() const { return m_partner; }
    const Engine::Float& getDestroyDelay() const { return m_destroyDelay; }
    const Engine::Float& getInterchangeTime() const { return m_interchangeTime; }
    const Engine::Float& getInterchangeBackTime() const { return m_interchangeBackTime; }
    const Engine::Float& getIncorrectMoveTime() const { return m_incorrectMoveTime; }
    const Engine::Float& getAccelerationSpeed() const { return m_accelerationSpeed; }
    void setAccelerationSpeed(const Engine::Float& _value) { m_accelerationSpeed = _value; }
    const Engine::Float& getEyesAnimationTime() const { return m_eyesAnimationTime; }
    const Engine::Float& getEyesDelay() const { return m_eyesDelay; }
    const Engine::Vector2& getEyesOpenDelay() const { return m_eyesOpenDelay; }
    const Engine::Vector2& getEyesCloseDelay() const { return m_eyesCloseDelay; }

protected:
    /// Starts a personage task with this item as its data, replacing the running one.
    void startTask(void (*_start)(void*), Engine::Bool (*_process)(void*), void (*_end)(void*));
    /// Leaves the own cell (emptied only while it still holds the item) and takes _cell both ways.
    void takeCell(cCell* _cell);
    /// The match step of a swap with _other, whatever their distance: both sides tested in each
    /// other's cells, the matches handed over (the move match chosen by the combo colour) and a step
    /// spent when a side matched; the model is left as it was. True when a side matched.
    Engine::Bool resolveSwapMatches(cItem& _other);
    /// The swap's start and delta towards _target, progress 0, and the swap task.
    void startSwapTo(const Engine::Vector2& _target);

    static Engine::Bool taskInterchangeProc(void* _data);
    static void taskInterchangeEnd(void* _data);
    static Engine::Bool taskIncorrectProc(void* _data);
    static void taskIncorrectEnd(void* _data);
    static void taskMovingStart(void* _data);
    static Engine::Bool taskMovingProc(void* _data);
    static void taskMovingEnd(void* _data);
    static void taskMovingToPointEnd(void* _data);
    static Engine::Bool taskInertionMoveProc(void* _data);
    static void taskInertionMoveEnd(void* _data);
    static Engine::Bool taskEyesProc(void* _data);
    static void taskEyesEnd(void* _data);

    Engine::Float m_moveElapsed = 0.0f; // timed moves of derived items
    Engine::Bool m_moving = false;
    Engine::Vector2 m_moveStart{};
    Engine::Vector2 m_moveTarget{};
    Engine::Vector2 m_speed{};
    Engine::Float m_movingSpeed = 600.0f;
    Engine::Float m_moveTime = 0.0f; // timed moves of derived items
    Engine::Vector2 m_acceleration{};
    Engine::Float m_accelerationSpeed = 5000.0f;
    Engine::Float m_inertiaElapsed = 0.0f;
    Engine::Bool m_inertiaActive = false;
    Engine::Vector2 m_inertiaDirection{};
    Engine::Float m_inertiaAmplitude = 30.0f;
    Engine::Float m_inertiaPhase = 0.0f;
    Engine::Float m_inertiaPeriod = 0.0f;
    Engine::Float m_inertiaDuration = 0.4f;
    Engine::Float m_inertiaFrequency = 1.0f;
    Engine::Float m_inertiaFrame[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    Engine::Float m_eyesTime = 0.0f;
    Engine::Float m_eyesDelay = 0.0f;
    Engine::Vector2 m_eyesOpenDelay{};
    Engine::Vector2 m_eyesCloseDelay{};
    Engine::Bool m_eyesOpenPending = false;
    Engine::Bool m_eyesOpened = false;
    Engine::Bool m_eyesOpening = false;
    Engine::Float m_eyesAnimationTime = 0.0f;
    Engine::Bool m_eyesOpenedByHover = false;
    Engine::UInt m_interchanged = 0; // 0 none, 1 started the swap, 2 its partner
    cItem* m_partner = nullptr;      // not owned
    cCell* m_partnerCell = nullptr;  // not owned: where the partner stands after the swap
    Engine::Float m_interchangeTime = 0.2f;
    Engine::Float m_interchangeBackTime = 0.2f;
    Engine::Float m_interchangeProgress = 1.0f;
    Engine::Vector2 m_interchangeDelta{};
    Engine::Vector2 m_interchangeStart{};
    Engine::Float m_incorrectMoveTime = 0.3f;
    Engine::Float m_incorrectProgress = 1.0f;
    Engine::cPyroEffect* m_overlayEffect = nullptr; // child view
    Engine::cPyroEffect* m_baseEffect = nullptr;    // child view
    cResizeSinusTask* m_leapTask = nullptr;         // owned prototype of the leap
    Engine::Bool m_shaking = false;
    Engine::Vector2 m_shakeBase{};
    Engine::Vector2 m_shakeOffset{};
    Engine::Float m_shakeDelay = 0.0f;
    Engine::Float m_shakeElapsed = 0.0f;
    Engine::Float m_shakeTime = 0.0f;
    Engine::Bool m_destroyed = false;
    Engine::Float m_destroyElapsed = 0.0f;
    Engine::Float m_destroyDelay = 0.3f;
    Engine::Bool m_matchPending = false;
    Engine::Float m_matchElapsed = 0.0f;
    Engine::Float m_matchDelay = 0.0f;
    Engine::UInt m_levelUp = 0;
    Engine::UInt m_matchLength = 0;
    eItemColor m_replaceColor = eItemColor(0);
    eItemPrize m_replacePrize = NoPrize;
    eItemLevel m_replaceLevel = eItemLevel(0);
    eItemBlock m_replaceBlock = Free;
    Engine::Float m_replaceDelay = 0.0f;
    Engine::Bool m_replaced = false;
    Engine::Bool m_busy = false;
    Engine::Bool m_selected = false;
    cStoredState m_face;
    cPrize* m_attachedControl = nullptr;                 // child view
    cComboHighlightEffect* m_highlightEffect = nullptr;  // child view, made on first use
    Engine::cPicture* m_shadow = nullptr;                // child view
    Engine::Bool m_fallSoundPending = false;
    Engine::UInt m_scoreMultiplier = 0;
    Engine::Float m_moveDelay = 0.0f;
    cHelpCloud* m_helpCloud = nullptr; // child view

private:
    inline static const cItem* sCurrentItem = nullptr;
};
