#pragma once
#include "engine/UI/Back.h"

namespace Engine
{
class cAnimButton;
class cCheckButton;
class cProgressFloat;
class cProgressRadial;
} // namespace Engine

/// The sample screen that the integration tests show: a background with the layers of its layout and
/// one control of each kind, each loaded from the child node of its name ("Play", "Sound", "Loading",
/// "Timer"). A click on "Play" writes 'Button "Play" clicked' to "syslog".
class cSampleScreen : public Engine::cBack
{
public:
    explicit cSampleScreen(const Engine::String& _layout);

    Engine::cAnimButton* getPlay() const { return m_play; }
    Engine::cCheckButton* getSound() const { return m_sound; }
    Engine::cProgressFloat* getLoading() const { return m_loading; }
    Engine::cProgressRadial* getTimer() const { return m_timer; }

private:
    Engine::cAnimButton* m_play = nullptr; // children: the tree deletes them
    Engine::cCheckButton* m_sound = nullptr;
    Engine::cProgressFloat* m_loading = nullptr;
    Engine::cProgressRadial* m_timer = nullptr;
};
