#include "engine/UI/Picture.h"

#include "engine/base/Timer.h"

namespace Engine
{
cPicture::cPicture(cView* _parent) : cControl(_parent) {}

cPicture::cPicture(const cPicture& _source)
    : cControl(_source), m_onHid(_source.m_onHid), m_onShowed(_source.m_onShowed), m_onProcess(_source.m_onProcess)
{
}

void cPicture::process()
{
    if (m_onProcess)
        m_onProcess(this);
    if (!isValid(this))
        return;
    if (PlayAnimation)
    {
        const Float step = cTimer::getInstance()->getFrameTime();
        addAnimPosition(anim_inverce ? -step : step);
    }
    runPendingCallbacks();
    if (isValid(this))
        cControl::process();
}

void cPicture::showed()
{
    cControl::showed();
    // The tree walks call this hook more than once for one show: queue the hook once.
    if (m_onShowed && !hasPendingCallback(m_onShowed))
        addPendingCallback(m_onShowed);
}

void cPicture::hid()
{
    // Called once per hiding of a drawn picture, however often the tree walks repeat the hook.
    const Bool wasDrawn = isInDrawList();
    cControl::hid();
    if (m_onHid && wasDrawn)
        m_onHid(this);
}
} // namespace Engine
