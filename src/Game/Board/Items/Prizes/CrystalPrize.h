#pragma once
#include "src/Common/DynamicControl.h"
#include "src/Game/Board/Items/Prizes/Prize.h"

namespace Engine
{
class cPyroEffect;
}

/// The prize of kind 1: a crystal that glints now and then with a flare and sparkles, and that flies
/// to the level's progress bar when its item is destroyed while the bar still waits for crystals.
class cCrystalPrize : public cPrize
{
public:
    /// Takes the glints "CrystalFlareEffect" and "CrystalSparkleEffect" of the effects manager.
    explicit cCrystalPrize(Engine::cView* _parent = nullptr);
    /// Glints of its own, hidden until they play.
    cCrystalPrize(const cCrystalPrize& _source);
    ~cCrystalPrize() noexcept(false) override = default;

    /// A glint starts when its countdown has run out and the crystal shows frame 0.
    void process() override;
    /// The prize's keys, then the glint periods "FlareEffectDelta" and "SparkleEffectDelta".
    void loadXML(Engine::iXML* _xml) override;
    void setPosition(const Engine::Vector2& _position) override;
    void setDeep(Engine::Float _deep) override;
    cPrize* clone() const override { return new cCrystalPrize(*this); }
    /// Flies to the bar's next socket, one fewer waited for at once; nothing when none is waited for.
    void destroy() override;

    /// The flight is over: the level takes the crystal.
    static void OnCristalCame(cDynamicControl<Engine::cPicture>* _self);

    Engine::cPyroEffect* getFlare() const { return m_flare; }
    Engine::cPyroEffect* getSparkle() const { return m_sparkle; }
    Engine::Float getFlarePeriod() const { return m_flarePeriod; }
    Engine::Float getSparklePeriod() const { return m_sparklePeriod; }

private:
    Engine::cPyroEffect* m_flare = nullptr;   // child view, may be null
    Engine::cPyroEffect* m_sparkle = nullptr; // child view, may be null
    Engine::Float m_flarePeriod = 2.5f;       // seconds
    Engine::Float m_flareCountdown = 2.5f;
    Engine::Float m_sparklePeriod = 2.5f;
    Engine::Float m_sparkleCountdown = 2.5f;
};
