#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

namespace Engine
{
/// What the views and the graphics read of the running frame step: the cursor, the keep-running flag
/// and the step rate. The logic implements it, so that the layers below the loop never reach up to it.
class iLogicState : public cSingleton<iLogicState>
{
public:
    virtual const Vector2& getCursorPos() const = 0;
    /// While set, frames run and draw although the window is minimised or the logic paused.
    virtual Bool isKeepRunning() const = 0;
    /// Logic steps per second.
    virtual Float getFps() const = 0;

protected:
    iLogicState() = default;
};
} // namespace Engine
