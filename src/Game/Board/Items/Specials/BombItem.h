#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

#include "src/Game/Board/Items/FramedEffect.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/PyroEffect.h"

#include <array>

class cBasicCell;
class cBoardPattern;
class cCell;

namespace Blast
{
/// Seconds before a hit item dies: its squared distance from the blast over the wave divisor, so the
/// wave reaches near items first.
Engine::Float delayOf(const Engine::Vector2& _centre, const Engine::Vector2& _at, Engine::Float _divisor);
} // namespace Blast

/// The bomb: when it is destroyed for any reason its blast destroys the items on its upgrade's pattern
/// around it; a second click on the selected bomb fires it. The blast is class-level: long matches
/// and the fire snake set it off without a bomb, visibly on the board and silently on the board model.
class cBombItem : public cDraggingItem
{
public:
    /// The eyes and the wick, one particle effect each, follow the ball's roll frames.
    using tFace = cFramedEffect<Engine::cPyroEffect>;

    explicit cBombItem(Engine::cView* _parent = nullptr);
    /// Not exploded; the setting, the activation and copies of the face effects are kept.
    cBombItem(const cBombItem& _source);

    /// The face effects from "LeftEye", "RightEye" and "Wick", the rolling item's keys, then
    /// "ExplosionWaveTime".
    void loadXML(Engine::iXML* _xml) override;
    /// The face takes the ball's frame: the roll changes it without a call the bomb could follow.
    void process() override;
    void setPosition(const Engine::Vector2& _position) override;
    void setPositionPlain(const Engine::Vector2& _position) override;
    void setDeep(Engine::Float _deep) override;
    void makeFace() override;
    void makeHorizontal() override;
    void makeVertical() override;
    /// A press on the selected bomb activates it.
    void clicked() override;
    /// A release that finds the bomb selected and activated fires it.
    void unclicked() override;
    void checkTutorialShow() override;
    void reshowTutorial() override;
    cItem* clone() const override { return new cBombItem(*this); }
    /// The blast once, then the item's own destruction.
    void destroy() override;

    virtual const Engine::Bool& isActivated() const { return m_activated; }
    /// Idle, not held and not yet activated.
    virtual Engine::Bool canActivate() const;

    const Engine::Bool& isExploded() const { return m_exploded; }
    const std::array<tFace*, 3>& getFaceEffects() const { return m_face; }
    const Engine::Float& getExplosionWaveTime() const { return m_explosionWaveTime; }

    /// The visible blast at the cell: every valid, not busy item on the pattern dies after its wave
    /// delay and scores times _multiplier + 1; the wave effect and the sound follow.
    static void bombExplosion(const cBoardPattern& _pattern, cCell* _cell, Engine::UInt _multiplier);
    /// The board model's blast: the valid items on the pattern die at once.
    static void silentBombExplosion(const cBoardPattern& _pattern, cBasicCell* _cell);

    /// Breakable blockers the last blast hit.
    static Engine::UInt getBreakableCount() { return sBreakableCount; }
    /// Squared units per second of delay; every visible blast leaves its wave effect's value here.
    static Engine::Float getWaveDivisor() { return sWaveDivisor; }
    static void setWaveDivisor(Engine::Float _divisor) { sWaveDivisor = _divisor; }

private:
    static void onBombWithEffectPattern(cBasicCell* _cell, void* _blastCell, void* _multiplier);
    static void onBombPattern(cBasicCell* _cell, void*, void*);

    /// Each face effect at the bomb's place, depth and frame in the group.
    void placeFace(Engine::UInt _group);
    void startFace();

    std::array<tFace*, 3> m_face{}; // left eye, right eye, wick: child views
    Engine::Bool m_exploded = false;
    Engine::Float m_explosionWaveTime = 0.05f; // read and copied; nothing times by it
    Engine::Bool m_activated = false;          // set by a press on the selected bomb; never cleared

    inline static Engine::UInt sBreakableCount = 0;
    inline static Engine::Float sWaveDivisor = 250000.0f;
};
