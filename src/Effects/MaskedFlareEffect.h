#pragma once
#include "src/Common/DynamicControl.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/Picture.h"

#include <vector>

namespace Engine
{
class iXML;
}

/// A picture over which a flare passes from time to time: every sweep shows a fresh copy of the hidden
/// flare template that moves from the start to the end position, or fades in place, and then goes. The
/// masking itself is the two pictures' render settings.
class cMaskedFlareEffect : public Engine::cPicture
{
public:
    using tFlare = cDynamicControl<Engine::cPicture>;

    explicit cMaskedFlareEffect(Engine::cView* _parent);
    /// Keeps the source's playing state and countdown, with a flare template of its own.
    cMaskedFlareEffect(const cMaskedFlareEffect& _source);
    ~cMaskedFlareEffect() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    /// Moves the picture, the sweeps under way and the path of later sweeps by the same offset.
    void setPosition(const Engine::Vector2& _position) override;

    /// Sweeps repeat every period, the first after the start delay.
    virtual void playEffect();
    /// No more automatic sweeps; one under way finishes.
    virtual void stopEffect();
    /// One sweep now.
    virtual void startEffect();

    static void OnMiddle(tFlare* _flare);
    static void OnFlareFinish(tFlare* _flare);

    tFlare* getFlare() const { return m_flare; }
    Engine::Bool isPlaying() const { return m_playing; }
    Engine::Float getCountdown() const { return m_countdown; }

private:
    /// A sweep that has nothing left to animate stays shown; only the latest such copy is kept.
    void rest(tFlare* _flare);

    Engine::Bool m_playing = false;
    Engine::Float m_period = 5.0f;     // seconds from one automatic sweep to the next
    Engine::Float m_startDelay = 0.0f; // seconds before the first
    Engine::Float m_countdown = 0.0f;
    tFlare* m_flare = nullptr; // the hidden template, a child view: owned through the view tree
    Engine::Vector2 m_startPosition{};
    Engine::Vector2 m_endPosition{};
    Engine::Float m_speed = 300.0f; // units per second of a moving flare
    Engine::Float m_startAlpha = 1.0f;
    Engine::Float m_middleAlpha = 1.0f;
    Engine::Float m_finishAlpha = 1.0f;
    Engine::Float m_alphaSpeed = 0.0f; // per second; each half of a fade with a middle runs at half of it
    std::vector<tFlare*> m_resting;    // children; checked for life before use
};
