#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Picture.h"

/// A video clip as the upgrade scroll shows it: a frame animation of a picture.
struct cVideoState
{
    Engine::String Picture;
    Engine::UInt anim_rows = 1;
    Engine::UInt anim_columns = 1;
    Engine::UInt frames_count = 1;
    Engine::Float anim_length = 1.0f;
};

/// The steps of the clip's loop: the even values are requests to setState, the odd ones the states the
/// picture stays in.
enum eVideoState : Engine::Int
{
    VIDEO_START_SHOWING = 0,
    VIDEO_SHOWING,
    VIDEO_START_PLAYING,
    VIDEO_PLAYING,
    VIDEO_START_HIDING,
    VIDEO_HIDING,
    VIDEO_START_WAITING,
    VIDEO_WAITING,
};

/// A picture that plays a frame animation as a looping clip: it fades in on the first frame over
/// ShowTime, plays every frame once, fades out on the last frame over HideTime, stays transparent for
/// WaitTime and starts again.
class cVideoTutorial : public Engine::cPicture
{
public:
    explicit cVideoTutorial(Engine::cView* _parent);

    void process() override;
    /// The picture's keys, then ShowTime, HideTime and WaitTime; a time not above 0 becomes its size
    /// plus 0.001, so that no time is 0.
    void loadXML(Engine::iXML* _xml) override;
    void onAnimationEnd() override;

    /// Shows another clip from its first frame, fading in again.
    virtual void setVideoState(const cVideoState& _video);
    virtual void setState(eVideoState _state);

    eVideoState getState() const { return m_state; }
    Engine::Float getShowTime() const { return m_showTime; }
    Engine::Float getHideTime() const { return m_hideTime; }
    Engine::Float getWaitTime() const { return m_waitTime; }
    Engine::Float getTimer() const { return m_timer; }

private:
    Engine::Float m_showTime = 1.0f;
    Engine::Float m_hideTime = 1.0f;
    Engine::Float m_waitTime = 1.0f;
    eVideoState m_state = VIDEO_START_SHOWING;
    Engine::Float m_timer = 0.0f;
};
