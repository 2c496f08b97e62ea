#pragma once
#include "src/Common/Callback.h"

#include "engine/base/Types.h"
#include "engine/UI/Picture.h"

/// A full-screen picture whose alpha moves towards a target at a constant rate and that reports the
/// end of the move once. Its users construct it directly, with no parent.
class cFadeEffect : public Engine::cPicture
{
public:
    struct sParams
    {
        Engine::Float alpha = 0.0f; // the target, clamped to 0..1
        Engine::Float time = 0.0f;  // seconds; 0 or less jumps to the target on the next frame
        fCallback callback = nullptr;
        void* data = nullptr;
    };

    /// 0 or less: hidden and disabled at alpha 0; otherwise shown and enabled at that alpha (at most 1).
    explicit cFadeEffect(Engine::Float _alpha);

    void process() override;

    /// Starts a fade; a fade still running is replaced and its callback is never called.
    void fadeTo(sParams _params);

    Engine::Float getCurrentAlpha() const { return m_current; }
    Engine::Bool isFinished() const { return m_finished; }

private:
    Engine::Float m_speed = 0.0f; // alpha per second, negative when fading down
    Engine::Float m_current = 0.0f;
    Engine::Float m_target = 0.0f;
    fCallback m_callback = nullptr;
    void* m_data = nullptr;
    Engine::Bool m_finished = true;
};
