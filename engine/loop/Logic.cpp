#include "engine/loop/Logic.h"

#include "engine/base/Timer.h"
#include "engine/files/Settings.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/SockTransition.h"
#include "engine/loop/WheelDispatcher.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/View.h"
#include "platform/win/Window.h"

namespace Engine
{
namespace
{
// Control codes the logic binds: the left mouse button, both Alt keys and Print Screen.
constexpr eControl LEFT_PRESSED = static_cast<eControl>(520);
constexpr eControl LEFT_RELEASED = static_cast<eControl>(512);
constexpr eControl LEFT_ALT_PRESSED = static_cast<eControl>(312);
constexpr eControl RIGHT_ALT_PRESSED = static_cast<eControl>(440);
constexpr eControl LEFT_ALT_RELEASED = static_cast<eControl>(56);
constexpr eControl RIGHT_ALT_RELEASED = static_cast<eControl>(184);
constexpr eControl PRINT_SCREEN_RELEASED = static_cast<eControl>(183);
constexpr Float FPS_SAMPLE_PERIOD = 0.2f; // seconds

// Alt and Print Screen are bound so that nothing else acts on them.
void ignoreKey(cView*) {}

// Walks a snapshot of a registry: a view deleted during the walk is skipped, never touched.
template <class tCall> void walk(UI::VIEW_LIST& _snapshot, const UI::VIEW_SET& _views, tCall _call)
{
    _snapshot.assign(_views.begin(), _views.end());
    for (cView* view : _snapshot)
        if (cView::isValid(view))
            _call(view);
    _snapshot.clear();
}
} // namespace

cLogic::cLogic()
{
    if (cInput* input = cInput::getInstance())
    {
        // A question or a panel on screen keeps the keys from the views beneath it, as it keeps the pointer.
        input->setGate(&UI::takesInput);
        input->bind(LEFT_PRESSED, &cButtonPrototype::click, nullptr);
        input->bind(LEFT_RELEASED, &cButtonPrototype::unclick, nullptr);
        input->bindMouse(&emptyMouseHandler, nullptr);
        for (eControl control :
             {LEFT_ALT_PRESSED, RIGHT_ALT_PRESSED, LEFT_ALT_RELEASED, RIGHT_ALT_RELEASED, PRINT_SCREEN_RELEASED})
            input->bind(control, &ignoreKey, nullptr);
    }
}

cLogic::~cLogic() noexcept(false)
{
    if (cInput* input = cInput::getInstance())
    {
        input->setGate(nullptr);
        input->unbind(LEFT_PRESSED, {&cButtonPrototype::click, nullptr});
        input->unbind(LEFT_RELEASED, {&cButtonPrototype::unclick, nullptr});
        input->unbindMouse(&emptyMouseHandler, nullptr);
        for (eControl control :
             {LEFT_ALT_PRESSED, RIGHT_ALT_PRESSED, LEFT_ALT_RELEASED, RIGHT_ALT_RELEASED, PRINT_SCREEN_RELEASED})
            input->unbind(control, {&ignoreKey, nullptr});
    }
    // The last press was timed by this engine's clock and names its views: the next engine's first press is
    // no second half of it.
    cButtonPrototype::forgetLastPress();
}

void cLogic::setPaused(Bool _paused)
{
    if (_paused && !m_paused && m_pauseHandler)
        m_pauseHandler();
    else if (!_paused && m_paused && m_resumeHandler)
        m_resumeHandler();
    m_paused = _paused;
}

void cLogic::exit()
{
    Platform::PostQuitMessage(0);
}

void cLogic::requestExit()
{
    if (m_exitHandler)
        m_exitHandler();
    else
        exit();
}

void cLogic::process()
{
    TRACE_BEGIN
    if (cSockTransition* transport = cSockTransition::getInstance())
        transport->process();
    if (m_minimized)
    {
        cScavenger::freeAll();
        if (!m_keepRunning && !m_redraw)
            return;
    }
    updateSysCursor();
    cTimer::getInstance()->update();
    if (!m_paused || m_keepRunning)
        update();
    sampleFrameRate();
    if (cWheelDispatcher* wheel = cWheelDispatcher::getInstance())
        wheel->getGesture().process();
    if (cSoundMixer* mixer = cSoundMixer::getInstance(); mixer && mixer->isInitialized())
        mixer->process();

    TRACE_BEGIN
    const cEngine* engine = cEngine::getInstance();
    const Bool iconic = engine && Platform::IsIconic(engine->getHWND());
    if (!iconic && (!m_paused || m_keepRunning))
        drawProcess();
    TRACE_END("cLogic::process() >> draw")

    TRACE_BEGIN
    cScavenger::freeAll();
    if (cResourceManager* resources = cResourceManager::getInstance())
        resources->freeUselessResources();
    TRACE_END("cLogic::process() >> clear resources")
    TRACE_END("void cLogic::process()")
}

// The unpaused part of the frame: input, the hover pass, the registries, fades and sleeping tasks.
void cLogic::update()
{
    if (cInput* input = cInput::getInstance())
        input->process();
    ++m_frameCount;
    cButtonPrototype::Process();

    UI::sProcessRegistry& absolute = UI::getAbsoluteRegistry();
    absolute.walking = true;
    walk(m_walk, absolute.views,
         [&](cView* _view)
         {
             if (!absolute.pendingRemovals.count(_view) && absolute.views.count(_view))
                 _view->absoluteProcess();
         });
    UI::applyPendingAbsolute();

    UI::sProcessRegistry& processing = UI::getProcessRegistry();
    const UI::VIEW_SET& fading = UI::getTransparenty();
    processing.walking = true;
    walk(m_walk, processing.views,
         [&](cView* _view)
         {
             if (!processing.pendingRemovals.count(_view) && !fading.count(_view) && processing.views.count(_view))
                 _view->process();
         });
    UI::applyPendingProcess();

    TRACE_BEGIN
    UI::VIEW_LIST finished;
    walk(m_walk, UI::getTransparenty(),
         [&](cView* _view)
         {
             _view->changeTransparency();
             if (cView::isValid(_view) && _view->getFadeState() == cView::eFade::None)
                 finished.push_back(_view);
         });
    TRACE_BEGIN
    for (cView* view : finished)
        if (cView::isValid(view))
            UI::getTransparenty().erase(view);
    TRACE_END("for (VIEW_LIST::iterator it = views.begin(); it != views.end(); ++it)")
    TRACE_END(
        "for (UI::VIEW_SET::iterator it = UI::getTransparenty().begin(); it != UI::getTransparenty().end(); ++it)")

    processSleepingTasks();
    if (m_postProcess)
        m_postProcess();
    // A setting changed in this frame (or by a message before it) is on disk before the frame shows it.
    if (cSettings* settings = cSettings::getInstance())
        settings->saveChanges();
}

void cLogic::sampleFrameRate()
{
    const Float now = cTimer::getInstance()->getTime();
    if (now - m_lastSampleTime > FPS_SAMPLE_PERIOD)
    {
        m_fps = static_cast<Float>(m_frameCount) / (now - m_lastSampleTime);
        m_lastSampleTime = now;
        m_frameCount = 0;
    }
}
} // namespace Engine
