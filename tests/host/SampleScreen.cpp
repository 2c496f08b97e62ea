/*
 * Builds a test screen from one XML layout: the constructor loads the background from the root
 * node, then hands that same root to a helper that finds, creates and loads each control in turn.
 */
#include "tests/host/SampleScreen.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/Progress.h"

namespace
{
template <class T> T* loadChild(cSampleScreen* _screen, Engine::iXML* _layout, const char* _name)
{
    Engine::iXML* node = nullptr;
    // The node is looked up before the control is created, so a missing one throws without adding
    // a half-loaded child.
    if (!_layout->get(_name, node) || !node)
        throw Engine::cString(std::string("The sample screen has no \"") + _name + "\"");
    auto* control = new T(_screen);
    control->loadXML(node);
    return control;
}
} // namespace

cSampleScreen::cSampleScreen(const Engine::String& _layout)
{
    TRACE_BEGIN
    Engine::iXML* layout = Engine::cResourceManager::getInstance()->getXML(_layout);
    loadXML(layout);
    m_play = loadChild<Engine::cAnimButton>(this, layout, "Play");
    m_play->setOnClick([](Engine::cView*) { Engine::logToSyslog("Button \"Play\" clicked"); });
    m_sound = loadChild<Engine::cCheckButton>(this, layout, "Sound");
    m_loading = loadChild<Engine::cProgressFloat>(this, layout, "Loading");
    m_timer = loadChild<Engine::cProgressRadial>(this, layout, "Timer");
    // Set after the control has loaded, so loading cannot replace this value.
    m_timer->setProgress(0.75f);
    TRACE_END("cSampleScreen::cSampleScreen(const Engine::String& _layout)")
}
