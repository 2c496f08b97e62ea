#include "src/Tutorial/Tutorials.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/Settings.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/View.h"
#include "src/Common/AchievementManager.h"
#include "src/Common/FitView.h"
#include "src/Common/Player.h"
#include "src/Tutorial/BlockingTip.h"
#include "src/Tutorial/TipBoard.h"
#include "src/Tutorial/TipCover.h"
#include "src/Tutorial/TipItem.h"

#include <algorithm>

using namespace Engine;

const std::array<String, TIPS_COUNT> tipIds = {
    "Tip_Some",
    "Tip_ROUND_START",
    "Tip_POSSIBLE_MOVE",
    "Tip_CRYSTAL_ELEMENT",
    "Tip_CRYSTAL_REDMINER",
    "Tip_LIANS_ELEMENT",
    "Tip_CAGE_ELEMENT",
    "Tip_KEY_ELEMENT",
    "Tip_DRAGGING_ELEMENT",
    "Tip_DRAGGING_ELEMENT_BLUE",
    "Tip_CORNER_ELEMENT",
    "Tip_UNIVERSAL_ELEMENT",
    "Tip_SHAKE_ELEMENT",
    "Tip_BOMB_ELEMENT",
    "Tip_QUENCHER_ELEMENT",
    "Tip_FROG_ELEMENT",
    "Tip_SORT_ELEMENT",
    "Tip_ULTRA_ELEMENT",
    "Tip_ULTRA2_ELEMENT",
    "Tip_ELECTROSHAKE_ELEMENT",
    "Tip_LIGHTING_ELEMENT",
    "Tip_MAINMENU",
    "Tip_SHOP",
    "Tip_SHOP_SECOND",
    "Tip_SCROLL_RISES",
    "Tip_SUN_RISE",
    "Tip_SUN_RISED",
    "Tip_SHOP_AVAILABLE",
    "Tip_SHOP_FIRST_ENTER",
    "Tip_PROGRESS_BAR",
    "Tip_CRYSTAL_SLOT",
    "Tip_UPGRADE_LOCKED",
    "Tip_GAME_COMBO",
    "Tip_TIME_BAR",
    "Tip_FINISH_GAME_TONUS",
    "Tip_BUILD_CALENDAR",
    "Tip_CLICK_PYRAMID",
    "Tip_CLICK_NIBIRU",
    "Tip_CLICK_NIBIRU_10",
    "Tip_CLICK_NIBIRU_100",
    "Tip_CLICK_NIBIRU_1000",
    "Tip_CLICK_CALENDAR",
    "Tip_CLICK_ALL_BUILDED",
};

namespace
{
const char* const FILE_NAME = "Tutorial/Tutorial.xml";
const char* const WINDOW_FILES[] = {"Tutorial/SelectArrowTip.xml", "Tutorial/SelectTipShop.xml"};

Bool isNoTarget(const Vector2& _position)
{
    return _position.x == -1.0f && _position.y == -1.0f;
}
} // namespace

cTutorials::cTutorials(cView*)
{
    TRACE_BEGIN
    if (cSettings* settings = cSettings::getInstance())
    {
        settings->getPropertyT("graphics", "width", m_centre.x);
        settings->getPropertyT("graphics", "height", m_centre.y);
    }
    m_centre = m_centre * 0.5f;
    cResourceManager* resources = cResourceManager::getInstance();
    loadXML(resources->getXML(FILE_NAME));
    try
    {
        for (Int kind = 0; kind < 2; ++kind)
        {
            auto* window = new cBlockingTip(m_centre);
            m_windows[kind] = window;
            window->loadXML(resources->getXML(WINDOW_FILES[kind]));
            window->hide();
            window->disable();
        }
    }
    catch (...)
    {
        for (auto& [kind, window] : m_windows)
            delete window; // root views nothing else owns yet
        m_windows.clear();
        throw;
    }
    updateTutorial();
    TRACE_END("cTutorials::cTutorials(cView* _unused)")
}

cTutorials::~cTutorials() noexcept(false)
{
    TRACE_BEGIN
    clear();
    for (auto& [kind, window] : m_windows)
        if (cView::isValid(window))
            DISCARD(window);
    m_windows.clear();
    TRACE_END_UNLESS_UNWINDING("cTutorials::~cTutorials()")
}

void cTutorials::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    readAttribute(_xml, L"ShowDelay", m_showDelay);
    iXML* tips = nullptr;
    if (!_xml->get("Tips", tips) || !tips)
        throw cString(String(FILE_NAME) + ": Tip strings are not found.");
    const cStringManager* strings = cStringManager::getInstance();
    for (UInt id = 0; id < TIPS_COUNT; ++id)
    {
        iXML* node = nullptr;
        if (!tips->get(tipIds[id], node) || !node)
            throw cString(String(FILE_NAME) + ": Tip is not found." + tipIds[id]);
        sTipInfo& tip = m_tips[id];
        const WString& text = (*node)[L"Text"];
        tip.Text = strings ? strings->getString(text) : text;
        readAttribute(node, L"NoAutocomplete", tip.NoAutocomplete);
        readAttribute(node, L"ShowButton", tip.ShowButton);
        readAttribute(node, L"BlockCloseTimer", tip.BlockCloseTimer);
        readAttribute(node, L"BlockView", tip.BlockView);
        readAttribute(node, L"ShowArrow", tip.ShowArrow);
        readAttribute(node, L"AutoClose", tip.AutoClose);
        readAttribute(node, L"Angle", tip.Angle);
        readAttribute(node, L"Marker", tip.Marker);
        Bool off = false;
        if (readAttribute(node, L"Off", off) && off)
            m_completed[id] = true;
    }
    TRACE_END("void cTutorials::loadXML(iXML* _xml)")
}

iTip* cTutorials::getWindow(Int _kind) const
{
    const auto found = m_windows.find(_kind);
    return found == m_windows.end() ? nullptr : found->second;
}

Bool cTutorials::isTipCompleted(eTip _tip) const
{
    return _tip < TIPS_COUNT && m_completed[_tip];
}

Bool cTutorials::canShowTip(eTip _tip) const
{
    if (_tip >= TIPS_COUNT || m_completed[_tip] || m_currentWindow)
        return false;
    // No tip over the buy-steps panel while it is on screen.
    const iTipCover* panel = iTipCover::getInstance();
    return !(panel && panel->coversTips());
}

Bool cTutorials::tryShowTip(eTip _tip, iTipItem* _item, Vector2& _position, Bool& _force, iTipItem* _also)
{
    TRACE_BEGIN
    // Already pointing there.
    if (m_currentWindow && _item && m_currentWindow->getItem() == _item &&
        (isNoTarget(_position) || _position == m_currentWindow->getTargetPosition()) && _item->getTipCell())
        return false;
    if (!_item)
        return false;
    // One item at a time per tip.
    if (m_currentTip == _tip && m_currentWindow && m_currentWindow->getItem() && m_currentWindow->getItem() != _item)
        return false;
    const Bool forced = m_currentTip == _tip || _force;
    Vector2 target = isNoTarget(_position) ? _item->getTipView()->getPosition() : _position;
    cRect rect;
    if (const cControl* cell = _item->getTipCell())
        rect = getControlRect(cell);
    if (const cControl* other = _also && _also != _item ? _also->getTipCell() : nullptr; other && _item->getTipCell())
    {
        const cRect more = getControlRect(other);
        rect = cRect(std::min(rect.left, more.left), std::min(rect.top, more.top), std::max(rect.right, more.right),
                     std::max(rect.bottom, more.bottom));
    }
    if (!tryShowTip(target, rect, _tip, nullptr, forced, 0, nullptr))
        return false;
    if (auto* window = dynamic_cast<cBlockingTip*>(m_currentWindow))
        window->setItem(_item);
    return true;
    TRACE_END("Engine::Bool cTutorials::tryShowTip(eTip _tip, iTipItem* _item, Vector2& _position, Bool& _force, iTipItem* _also)")
}

Bool cTutorials::tryShowTip(Vector2& _target, cRect& _rect, eTip _tip, cView* _owner, Bool _force, Int _kind,
                            fCallback _callback)
{
    TRACE_BEGIN
    if (_tip >= TIPS_COUNT)
        return false;
    const cAchievementManager* achievements = cAchievementManager::getInstance();
    const Bool busy = m_currentWindow || m_pause > 0.0f || (achievements && achievements->isPopupVisible());
    if (busy && !_force)
        return false;
    // Dark cells frame what the player must look at; a tip would cover that, forced or not.
    if (const iTipBoard* board = iTipBoard::getInstance(); board && board->isDarkCells())
        return false;
    iTip* window = getWindow(_kind);
    if (!window)
        return false;
    m_currentWindow = window;
    // The window may still follow the item of the tip it showed before (one taken over, or left without
    // its close): the new tip would drag that tip's frame and arrows back onto the old item every frame.
    // The item form follows its own item once the window is set up.
    if (auto* blocking = dynamic_cast<cBlockingTip*>(window))
        blocking->setItem(nullptr);
    window->setText(WString());
    window->setTip(_tip);
    const sTipInfo& tip = m_tips[_tip];
    // A marker leaves the board as it is to play: the pointer and the keys pass it by.
    window->setOverlay(tip.Marker ? cView::eOverlay::None : cView::eOverlay::Passing);
    window->setText(tip.Marker ? WString() : tip.Text);
    window->setShowArrow(tip.ShowArrow && !tip.Marker);
    window->setAutoclose(tip.AutoClose);
    // A tip that does not close by itself always has its button.
    window->setShowButton(tip.ShowButton || !tip.AutoClose);
    window->setBlockCloseTimer(tip.BlockCloseTimer);
    window->setTargetPosition(_target, tip.Angle);
    window->setTipRect(_rect);
    window->update();
    m_currentTip = _tip;
    m_owner = _owner;
    window->enable();
    window->showModal(tip.BlockView ? _owner : nullptr, _callback, nullptr);
    m_aside = false;
    // Asked for under a question or a panel (a level's first tip when the close question comes as the level
    // comes in): it waits, unread, until they go.
    if (isCovered())
        putAside(true);
    else
        logShown();
    return true;
    TRACE_END("Engine::Bool cTutorials::tryShowTip(Vector2& _target, cRect& _rect, eTip _tip, cView* _owner, Bool _force, Int _kind, fCallback _callback)")
}

void cTutorials::hideTip(eTip _tip)
{
    TRACE_BEGIN
    if (m_currentTip == _tip && m_currentWindow)
        hideTip(m_currentWindow);
    TRACE_END("void cTutorials::hideTip(eTip _tip)")
}

void cTutorials::hideTip(iTip* _window)
{
    TRACE_BEGIN
    if (!_window)
        return;
    // Taken away by the game, not closed by the player: not learned.
    m_takingAway = true;
    _window->close();
    m_takingAway = false;
    if (_window == m_currentWindow)
        m_aside = false;
    _window->hide();
    _window->setParent(nullptr);
    m_currentWindow = nullptr;
    TRACE_END("void cTutorials::hideTip(iTip* _window)")
}

void cTutorials::learn(eTip _tip)
{
    // Clearing a window closes it, and the close reports the same tip again: it is learned once.
    if (_tip >= TIPS_COUNT || m_tips[_tip].NoAutocomplete || m_completed[_tip])
        return;
    m_completed[_tip] = true;
    if (cPlayer* player = cPlayer::getInstance())
        player->setTutorialShowed(_tip, true);
    logToSyslog("Tip " + tipIds[_tip] + " learned");
}

void cTutorials::clear()
{
    TRACE_BEGIN
    if (!m_currentWindow)
        return;
    iTip* window = m_currentWindow;
    // A tip the game takes away is not learned: only the player's own close or doing what it points at
    // teaches it, and a press that asked it to close in the same dispatch was the player's.
    if (cView::isValid(window) && window->isCloseRequested())
        learn(m_currentTip);
    // Forgotten first: closing calls back into setClosedTip.
    m_currentWindow = nullptr;
    m_owner = nullptr;
    if (cView::isValid(window) && (window->isShown() || m_aside))
    {
        m_takingAway = true;
        window->close();
        m_takingAway = false;
    }
    m_aside = false;
    m_pause = m_showDelay;
    m_currentTip = Tip_NONE;
    TRACE_END("void cTutorials::clear()")
}

void cTutorials::complete(eTip _tip)
{
    TRACE_BEGIN
    if (_tip >= TIPS_COUNT || m_completed[_tip])
        return;
    m_completed[_tip] = true;
    if (cPlayer* player = cPlayer::getInstance())
        player->setTutorialShowed(_tip, true);
    TRACE_END("void cTutorials::complete(eTip _tip)")
}

void cTutorials::updateTutorial()
{
    TRACE_BEGIN
    const cPlayer* player = cPlayer::getInstance();
    if (!player)
        return;
    for (UInt id = 0; id < TIPS_COUNT; ++id)
        m_completed[id] = player->getTutorialShowed(id);
    TRACE_END("void cTutorials::updateTutorial()")
}

void cTutorials::setClosedTip()
{
    TRACE_BEGIN
    if (m_currentTip < TIPS_COUNT && m_pause < 0.0f && !m_takingAway)
        learn(m_currentTip);
    m_currentTip = Tip_NONE;
    TRACE_END("void cTutorials::setClosedTip()")
}

void cTutorials::process()
{
    TRACE_BEGIN
    if (const cTimer* timer = cTimer::getInstance())
        m_pause -= timer->getFrameTime();
    if (!m_currentWindow)
        return;
    const Bool covered = isCovered();
    if (m_aside && !covered)
    {
        putAside(false);
        logShown();
    }
    else if (!m_aside && covered && m_currentWindow->isShown() && m_currentWindow->getFadeState() != cView::eFade::Hiding)
        putAside(true);
    else if (!m_aside && !m_currentWindow->isShown())
        clear();
    TRACE_END("void cTutorials::process()")
}

Bool cTutorials::isCovered() const
{
    // A question or panel over the tip's own screen; the panel the tip was asked over (its owner's) does not.
    if (UI::getCoveringOverlay(cView::isValid(m_owner) ? m_owner : nullptr))
        return true;
    const iTipCover* panel = iTipCover::getInstance();
    return panel && panel->coversTips();
}

void cTutorials::putAside(Bool _aside)
{
    TRACE_BEGIN
    m_aside = _aside;
    if (_aside)
        m_currentWindow->hide();
    else
        m_currentWindow->showTransparently();
    TRACE_END("void cTutorials::putAside(Bool _aside)")
}

void cTutorials::logShown() const
{
    // A run of the game is followed through its log: each tip a player sees, and each learned.
    if (m_currentTip < TIPS_COUNT)
        logToSyslog("Tip " + tipIds[m_currentTip] + " shown");
}

iTipItem* cTutorials::getTipItem() const
{
    return m_currentWindow ? m_currentWindow->getItem() : nullptr;
}

void cTutorials::setTipItem(iTipItem* _item)
{
    if (auto* window = dynamic_cast<cBlockingTip*>(m_currentWindow))
        window->setItem(_item);
}
