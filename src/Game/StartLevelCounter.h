#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Picture.h"
#include "src/Common/Callback.h"
#include "src/Common/DynamicControl.h"

/// The count-down before play: one picture whose frames are the signs, each popping up from half its
/// laid-out size to full size in TimePerNumber seconds, with a ring flare at the time bar as each one
/// starts. After the last frame it calls its owner back and hides.
class cStartLevelCounter : public cDynamicControl<Engine::cPicture>
{
public:
    explicit cStartLevelCounter(Engine::cView* _parent);
    ~cStartLevelCounter() noexcept(false) override = default;

    void loadXML(Engine::iXML* _xml) override;
    /// Counts from the first frame; a null callback keeps the one given before.
    virtual void start(fCallback _callback, void* _data);
    /// The callback (when set), then the counter hides.
    virtual void finish();

    Engine::Float getTimePerNumber() const { return m_timePerNumber; }

private:
    static void onResizeEnd(cDynamicControl<Engine::cPicture>* _self);
    /// Half size, then the growth to the laid-out size.
    void grow();
    static void flareAtTimeBar();

    fCallback m_callback = nullptr;
    void* m_data = nullptr;
    Engine::Float m_timePerNumber = 1.0f; // seconds per frame
};
