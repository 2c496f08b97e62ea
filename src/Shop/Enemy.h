#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/State.h"
#include "src/Common/AnimatedControl.h"
#include "src/Common/Callback.h"
#include "src/Game/Board/Items/StoredState.h"
#include "src/Tutorial/TipIds.h"

#include <array>
#include <deque>
#include <vector>

namespace Engine
{
struct sSoundInstance;
}

/// The enemy standing on the shop screen until the story is complete. Its animations are lists of key
/// looks from "Shop/Enemy.xml"; between clicks it loops its base animation a random number of times,
/// then one of its idle animations. Clicks are counted in the profile and may explain it through tips.
class cEnemy : public cAnimatedControl<Engine::cButtonPrototype>, public Engine::cSingleton<cEnemy>
{
public:
    using Engine::cSingleton<cEnemy>::getInstance;

    static constexpr Engine::UInt AnimationsCount = 8;

    struct sAnimation
    {
        Engine::UInt number = 0;
        Engine::UInt currentKey = 0;
        Engine::Bool loop = false;
        Engine::Bool present = false;
        Engine::Bool animatedMove = false;
        Engine::Bool animatedSize = false;
        std::vector<cStoredState> keys; // the key looks
    };
    struct sPlaylistEntry
    {
        fCallback handler;
        void* data;
        Engine::UInt animation;
        Engine::Float delay; // seconds after the previous start
    };

    cEnemy(Engine::cView* _parent, const Engine::String& _xml);
    ~cEnemy() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void onAnimationEnd() override;
    void clicked() override;

    virtual fCallback getEndHandler() const { return m_endHandler; }
    virtual void setEndHandler(fCallback _handler, void* _data)
    {
        m_endHandler = _handler;
        m_endData = _data;
    }
    virtual Engine::UInt getGroup() const { return m_group; }
    virtual void setGroup(const Engine::UInt& _group) { m_group = _group; }
    /// Loads the named layout when the files hold it, else "Shop/Enemy.xml".
    virtual void loadXML(const Engine::String& _xml);
    virtual void playAnimation(const Engine::UInt& _number, fCallback _handler, void* _data);
    virtual void addToPlaylist(const Engine::UInt& _number, const Engine::Float& _delay, fCallback _handler,
                               void* _data);
    virtual void prepareAnimation(const Engine::UInt& _number);
    using cButtonPrototype::setState;
    virtual void setState(const cStoredState& _key);

    /// Deletes the enemy at the frame's end; the singleton is free at once.
    void retire();
    void playNormal(Engine::Bool _resetVoice);
    void playTouch();
    static void nextPlayNormal(void* _data);
    /// The tip a click asks for at a click count, or Tip_NONE.
    static eTip clickTip(Engine::UInt _count);

    Engine::UInt getCurrentAnimation() const { return m_current; }
    const sAnimation& getAnimation(Engine::UInt _number) const { return m_animations[_number]; }
    const std::vector<Engine::UInt>& getIdleAnimations() const { return m_idle; }
    Engine::Int getIdleCounter() const { return m_idleCounter; }
    std::size_t getPlaylistSize() const { return m_playlist.size(); }
    Engine::Float getTouchCrop() const { return m_touchCrop; }
    Engine::sSoundInstance* getVoice() const { return m_voice; }

private:
    void applyKey(sAnimation& _animation, Engine::UInt _key);
    void prepareGlide(const sAnimation& _animation, Engine::UInt _key);
    void dropVoice();
    Engine::Bool isIdling() const;

    Engine::UInt m_current = AnimationsCount; // none
    cStoredState m_initial;
    std::array<sAnimation, AnimationsCount> m_animations;
    std::deque<sPlaylistEntry> m_playlist;
    fCallback m_endHandler = nullptr;
    void* m_endData = nullptr;
    Engine::Float m_playlistClock = 0.0f;
    Engine::UInt m_group = 0;
    Engine::Bool m_ended = false;
    Engine::Vector2 m_moveStart;
    Engine::Vector2 m_moveDelta;
    Engine::Vector2 m_sizeStart;
    Engine::Vector2 m_sizeDelta;
    Engine::Float m_touchCrop = 0.0f;
    Engine::sSoundInstance* m_voice = nullptr; // owned
    Engine::Int m_idleCounter = 2;
    std::vector<Engine::UInt> m_idle;
};
