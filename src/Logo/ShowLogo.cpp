/*
 * Plays the logos one after another and then starts the menu module. loadXML makes a hidden entry
 * for each listed picture that exists but reads only the first in full; readLogo reads the others
 * once a logo is fully shown, or at the latest when their turn comes. process drives the fade up,
 * the showing and the fade down, after which switchLogo starts the next logo or leaves through
 * exit. Key and mouse presses reach switchLogo by way of onAnyKey.
 */
#include "src/Logo/ShowLogo.h"

#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/Constants.h"
#include "engine/files/FileManager.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Scavenger.h"
#include "src/Common/Shell.h"
#include "src/Effects/AlphaRecursive.h"

#include <utility>

using namespace Engine;

void cLogoInfo::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBorder::loadXML(_xml);
    fromWString((*_xml)[L"FadeUpTime"], FadeUpTime);
    fromWString((*_xml)[L"FadeDownTime"], FadeDownTime);
    fromWString((*_xml)[L"ShowTime"], ShowTime);
    TRACE_END("void cLogoInfo::loadXML(iXML* _xml)")
}

cShowLogo::cShowLogo()
{
    TRACE_BEGIN
    if (cConstants* constants = cConstants::getInstance())
        constants->getPropertyT("game", "AlowedSkipPreloadInLogo", m_allowSkipPreload);
    loadXML(cResourceManager::getInstance()->getXML("Logo/ShowLogo.xml"));
    // A list without a single existing picture leaves nothing to play, so the menu is started at
    // once.
    if (!m_logos.empty())
        startLogo(0);
    else
        exit();
    TRACE_END("cShowLogo::cShowLogo()")
}

cShowLogo::~cShowLogo() noexcept(false)
{
    m_preload.clear();
    m_logos.clear();
    m_unread.clear();
}

void cShowLogo::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cView::loadXML(_xml);
    iXML* list = nullptr;
    if (!_xml->get("List", list))
        return;
    m_logos.clear();
    m_unread.clear();
    iXML* item = nullptr;
    for (UInt i = 0; list->get(i, item); ++i)
    {
        String picture;
        fromWString((*item)[L"Picture"], picture);
        // A missing picture enters neither vector, which keeps m_logos and m_unread in step:
        // readLogo uses one index for both. The index in the XML list can therefore run ahead of
        // the index of the logo.
        if (!cFileManager::getInstance()->isExist(picture))
            continue;
        cLogoInfo* logo = new cLogoInfo(this);
        logo->hide();
        m_logos.push_back(logo);
        // The resource manager keeps the document, so the node stays valid until it is read.
        m_unread.push_back(item);
    }
    if (!m_logos.empty())
        readLogo(0);
    TRACE_END("void cShowLogo::loadXML(iXML* _xml)")
}

void cShowLogo::readLogo(std::size_t _index)
{
    TRACE_BEGIN
    if (_index >= m_unread.size() || !m_unread[_index])
        return;
    cLogoInfo* logo = m_logos[_index];
    // Taking the node out leaves null behind, so each logo is read once and later calls return at
    // the test above.
    logo->loadXML(std::exchange(m_unread[_index], nullptr));
    logo->hide();
    TRACE_END("void cShowLogo::readLogo(std::size_t _index)")
}

void cShowLogo::enabled()
{
    TRACE_BEGIN
    cView::enabled();
    if (cInput* input = cInput::getInstance())
    {
        input->bind(CONTROL_ANY, &cShowLogo::onAnyKey, this);
        input->bind(CONTROL_MOUSE_PRESSED, &cShowLogo::onAnyKey, this);
    }
    TRACE_END("void cShowLogo::enabled()")
}

void cShowLogo::disabled()
{
    TRACE_BEGIN
    cView::disabled();
    if (cInput* input = cInput::getInstance())
    {
        // Unbinding names the same pair of function and object that enabled bound.
        input->unbind(CONTROL_ANY, {&cShowLogo::onAnyKey, this});
        input->unbind(CONTROL_MOUSE_PRESSED, {&cShowLogo::onAnyKey, this});
    }
    TRACE_END("void cShowLogo::disabled()")
}

void cShowLogo::startLogo(Int _index)
{
    TRACE_BEGIN
    if (_index < 0 || _index >= static_cast<Int>(m_logos.size()))
    {
        exit();
        return;
    }
    for (cLogoInfo* logo : m_logos)
        if (cView::isValid(logo))
            logo->hide();
    m_time = 0.0f;
    m_current = _index;
    m_phase = PHASE_FADE_UP;
    // Reading comes before show because readLogo hides what it has read.
    readLogo(static_cast<std::size_t>(_index));
    cLogoInfo* logo = m_logos[static_cast<std::size_t>(_index)];
    logo->show();
    // Made transparent right after show, so that the logo does not appear at full strength before
    // process starts the fade.
    setAlphaRecursive(logo, 0.0f);
    logToSyslog("Logo " + std::to_string(_index + 1) + " shown");
    TRACE_END("void cShowLogo::startLogo(Int _index)")
}

void cShowLogo::switchLogo()
{
    // With three logos, the last has index 2, and 2 + 1 equals the size, so the sequence ends.
    TRACE_BEGIN
    if (m_current + 1 == static_cast<Int>(m_logos.size()))
        exit();
    else
        startLogo(m_current + 1);
    TRACE_END("void cShowLogo::switchLogo()")
}

void cShowLogo::exit()
{
    TRACE_BEGIN
    disable();
    discard(this, "ShowLogo.cpp exit");
    iShell::getInstance()->startModule(eModuleId::Menu);
    TRACE_END("void cShowLogo::exit()")
}

void cShowLogo::process()
{
    TRACE_BEGIN
    // Disabled, the sequence stands still (the exit question is open over it).
    if (m_current < 0 || m_current >= static_cast<Int>(m_logos.size()) || !isEnabled())
        return;
    m_time += cTimer::getInstance()->getFrameTime();
    cLogoInfo* logo = m_logos[static_cast<std::size_t>(m_current)];
    switch (m_phase)
    {
    case PHASE_FADE_UP:
        // Cutting the time to the limit makes the equality test below exact. With a fade of 0.5
        // seconds and frames of 0.2, the alpha goes 0.4, 0.8 and then 1, where the phase changes.
        if (m_time > logo->FadeUpTime)
            m_time = logo->FadeUpTime;
        // A fade of no time ends at once, fully shown.
        setAlphaRecursive(logo, logo->FadeUpTime > 0.0f ? m_time / logo->FadeUpTime : 1.0f);
        if (m_time == logo->FadeUpTime)
        {
            m_phase = PHASE_SHOW;
            m_time = 0.0f;
        }
        break;
    case PHASE_SHOW:
        // The slow reading waits until no fade is running. The visible logo was read in startLogo,
        // so its node is already null and this loop cannot hide it.
        for (std::size_t i = 0; i < m_unread.size(); ++i)
            readLogo(i);
        // Loads at most one missing resource per frame, passing over those already loaded. The
        // break leaves only this loop, so the show time is still tested in the same frame and does
        // not wait for the list to empty.
        while (!m_preload.empty())
        {
            cResourceManager* resources = cResourceManager::getInstance();
            const String path = m_preload.front();
            m_preload.pop_front();
            if (!resources->isLoaded(path))
            {
                resources->getResourceByExt(path);
                break;
            }
        }
        if (m_time > logo->ShowTime)
        {
            m_phase = PHASE_FADE_DOWN;
            m_time = 0.0f;
        }
        break;
    case PHASE_FADE_DOWN:
        if (m_time > logo->FadeDownTime)
            m_time = logo->FadeDownTime;
        // The fade up in reverse: the alpha falls from 1 to 0, and a fade of no time goes straight
        // to 0.
        setAlphaRecursive(logo, logo->FadeDownTime > 0.0f ? 1.0f - m_time / logo->FadeDownTime : 0.0f);
        if (m_time == logo->FadeDownTime)
            switchLogo();
        break;
    case PHASE_IDLE:
        break;
    }
    TRACE_END("void cShowLogo::process()")
}

void cShowLogo::onAnyKey(cView* _self)
{
    TRACE_BEGIN
    cShowLogo* self = static_cast<cShowLogo*>(_self);
    // While resources still wait to be loaded, presses are ignored unless the constants allow
    // skipping.
    if (!self->m_preload.empty() && !self->m_allowSkipPreload)
        return;
    // The flag flips on each accepted call and the logo changes only when it turns false, so every
    // second call moves on.
    self->m_skipToggle = !self->m_skipToggle;
    if (!self->m_skipToggle)
        self->switchLogo();
    TRACE_END("void cShowLogo::onAnyKey(cView* _self)")
}
