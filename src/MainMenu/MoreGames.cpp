/*
 * Shows pages of screenshots lying side by side on one roll, and moves the roll until the wanted
 * page stands in its window. The previous, next and page buttons and the end of a drag all lead to
 * goToPage(), which sets the buttons, the texts and the target of a slide; process() then moves
 * the roll there frame by frame. A drag runs from startDrag() through onMouseMove() to endDrag(),
 * and m_dragging holds the slide back meanwhile. The static handlers find the screen through the
 * singleton or through the view they were bound with.
 */
#include "src/MainMenu/MoreGames.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Border.h"
#include "engine/UI/Button.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/TextButton.h"
#include "src/Common/AchievementManager.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/UrlButton.h"
#include "src/MainMenu/MainMenu.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace
{
const eControl ESCAPE = eControl(1);
// One duration for every distance, so a jump over several pages moves the roll faster than a
// single step.
const Float SLIDE_SECONDS = 0.3f;

/// A URL button on a screenshot only writes its log line.
void ignoreClick(cView*) {}
} // namespace

cMoreGames::cMoreGames(cView* _parent)
    : cBack(_parent), m_return(new cTextAnimButton(this)), m_prev(new cTextAnimButton(this)),
      m_next(new cTextAnimButton(this)), m_roll(new cButtonPrototype(this)), m_touch(new cButtonPrototype(this))
{
    TRACE_BEGIN
    setOverlay(eOverlay::Blocking);
    // The child views must exist before this call fills them, and the page count it finds decides
    // below whether page 0 can be selected.
    loadXML(cResourceManager::getInstance()->getXML("MainMenu/MoreGames.xml"));
    m_touch->setOnPress(&cMoreGames::startDrag);
    if (cInput* input = cInput::getInstance())
    {
        input->bind(CONTROL_MOUSE_RELEASED, &cMoreGames::endDrag, this);
        input->bindMouse(&cMoreGames::onMouseMove, this);
    }
    m_return->setOnClick(&cMoreGames::onOk);
    m_prev->setOnClick(&cMoreGames::onRollButtonClick);
    m_next->setOnClick(&cMoreGames::onRollButtonClick);
    if (m_pageCount > 0)
        goToPage(0);
    TRACE_END("cMoreGames::cMoreGames(cView* _parent)")
}

cMoreGames::~cMoreGames() noexcept(false)
{
    // The bindings made in the constructor hold this pointer, so they have to go before the object
    // does.
    if (cInput* input = cInput::getInstance())
    {
        input->unbindMouse(&cMoreGames::onMouseMove, this);
        input->unbind(CONTROL_MOUSE_RELEASED, {&cMoreGames::endDrag, this});
    }
}

void cMoreGames::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    loadChildInto(_xml, "ReturnButton", m_return);
    loadChildInto(_xml, "PrevButton", m_prev);
    loadChildInto(_xml, "NextButton", m_next);
    loadChildInto(_xml, "DragableRoll", m_roll);
    // The place and size before any slide. Page positions, the window in process() and the page
    // found after a drag are all measured from them.
    m_rollBase = m_roll->getPosition();
    m_pageSize = m_roll->getSize();
    // The touch surface reads the same node as the roll, but stays in place when the roll moves,
    // so a drag can start in the window on whichever page is showing.
    loadChildInto(_xml, "DragableRoll", m_touch);

    m_pageCount = static_cast<Int>(forEachChildOf(_xml, "Screenshots",
        [this](iXML* _node)
        {
            auto* screenshot = new cBorder(m_roll);
            screenshot->loadXML(_node);
            iXML* button = nullptr;
            if (_node->get("Button", button) && button)
            {
                auto* url = new cUrlButton(screenshot);
                url->loadXML(button);
                url->setOnClick(&ignoreClick);
            }
            // The vector's size is the index of the page being added, because the push comes
            // after. With the roll at x 400 and 600 wide, the pages lie at 400, 1000 and 1600.
            screenshot->setPosition(Vector2(m_rollBase.x + m_pageSize.x * Float(m_screenshots.size()), m_rollBase.y));
            m_screenshots.push_back(screenshot);
        }));

    iXML* infoPattern = nullptr;
    iXML* captionPattern = nullptr;
    _xml->get("ScreenInfoPattern", infoPattern);
    _xml->get("ScreenCaptionPattern", captionPattern);
    const auto pageText = [this](iXML* _pattern, const WString& _text)
    {
        auto* text = new cMultilineText(this);
        if (_pattern)
            text->loadXML(_pattern);
        text->setText(_text);
        text->hide();
        return text;
    };
    iXML* infos = nullptr;
    // When this node is present, its entries set the page count in place of the screenshots. Text
    // and caption are pushed together, so goToPage() can use one index for both.
    if (_xml->get("ScreenInfos", infos) && infos)
        m_pageCount = static_cast<Int>(forEachChildOf(_xml, "ScreenInfos",
            [&](iXML* _node)
            {
                m_texts.push_back(pageText(infoPattern, (*_node)[L"String"]));
                m_captions.push_back(pageText(captionPattern, (*_node)[L"CaptionString"]));
            }));

    iXML* map = nullptr;
    iXML* model = nullptr;
    if (_xml->get("RollMap", map) && map && map->get(0u, model) && model)
    {
        Vector2 position{};
        Float margin = 0.0f;
        Vector2 size{};
        readAttribute(map, L"position", position);
        readAttribute(map, L"margin", margin);
        readAttribute(model, L"size", size);
        const Float n = static_cast<Float>(m_pageCount);
        // The row starts half its whole width to the left of the map's position. Three buttons 20
        // wide with a margin of 10 take 80, so for x 400 they are set at 360, 390 and 420.
        const Float firstX = position.x - ((n - 1.0f) * margin + n * size.x) * 0.5f;
        for (Int r = 0; r < m_pageCount; ++r)
        {
            auto* button = new cAnimButton(this);
            button->loadXML(model);
            button->setPosition(Vector2(firstX + (size.x + margin) * Float(r), position.y));
            button->setOnClick(&cMoreGames::onRollButtonClick);
            m_mapButtons.push_back(button);
        }
    }
    TRACE_END("void cMoreGames::loadXML(iXML* _xml)")
}

void cMoreGames::goToPage(Int _page)
{
    TRACE_BEGIN
    if (m_pageCount == 0)
        return;
    if (_page <= 0)
        _page = 0;
    if (_page >= m_pageCount - 1)
        _page = m_pageCount - 1;
    m_currentPage = _page;
    if (_page == m_pageCount - 1)
        m_next->hide();
    else
        m_next->show();
    if (_page == 0)
        m_prev->hide();
    else
        m_prev->show();
    // Null matches no button, so this call enables every map button and does not come back here.
    // It must run before the current page's button is disabled below.
    onRollButtonClick(nullptr);
    if (static_cast<std::size_t>(_page) < m_mapButtons.size())
        m_mapButtons[_page]->disable();
    // The slide starts where the roll is now, so it also works after a drag or in the middle of
    // another slide. With base 400 and width 600, page 2 has its target at 400 - 1200 = -800.
    m_slideFrom = m_roll->getPosition().x;
    m_slideTo = m_rollBase.x - m_pageSize.x * Float(_page);
    m_slideDuration = SLIDE_SECONDS;
    m_slideTime = 0.0f;
    m_sliding = true;
    for (std::size_t i = 0; i < m_texts.size(); ++i)
    {
        const Bool current = static_cast<Int>(i) == m_currentPage;
        for (cMultilineText* text : {m_texts[i], m_captions[i]})
            current ? text->show() : text->hide();
    }
    TRACE_END("void cMoreGames::goToPage(Int _page)")
}

// Serves the previous, next and map buttons. goToPage() also calls it with null, just to enable
// the map buttons.
void cMoreGames::onRollButtonClick(cView* _view)
{
    TRACE_BEGIN
    cMoreGames* screen = getInstance();
    if (!screen)
        return;
    if (_view && _view == screen->m_next)
        screen->goToPage(screen->m_currentPage + 1);
    else if (_view && _view == screen->m_prev)
        screen->goToPage(screen->m_currentPage - 1);
    else
        for (std::size_t i = 0; i < screen->m_mapButtons.size(); ++i)
        {
            cAnimButton* button = screen->m_mapButtons[i];
            if (_view && button == _view)
            {
                screen->goToPage(static_cast<Int>(i));
                // Without the break, the enable() below would undo the disabling of this button
                // that goToPage() has just done.
                break;
            }
            button->enable();
        }
    TRACE_END("void cMoreGames::onRollButtonClick(cView* _view)")
}

void cMoreGames::forbidUserInput(Bool _forbid)
{
    TRACE_BEGIN
    for (cBorder* screenshot : m_screenshots)
        _forbid ? screenshot->disable() : screenshot->enable();
    if (!_forbid)
        goToPage(m_currentPage);
    TRACE_END("void cMoreGames::forbidUserInput(Bool _forbid)")
}

void cMoreGames::process()
{
    TRACE_BEGIN
    cBack::process();
    if (!m_roll)
        return;
    // The roll's own rectangle is the window on the pages: a page wholly past it is not drawn, so that it never
    // lies on the letterbox bars of a full screen.
    const Float left = m_rollBase.x - m_pageSize.x / 2.0f;
    const Float right = m_rollBase.x + m_pageSize.x / 2.0f;
    for (cBorder* screenshot : m_screenshots)
    {
        // With base 400 and width 600 the window spans 100 to 700. A page of the same width at
        // 1000 only touches 700 and is hidden; at 990 its edge is at 690 and it is shown.
        const Float x = screenshot->getPosition().x;
        const Float half = screenshot->getSize().x / 2.0f;
        if (x + half > left && x - half < right)
            screenshot->show();
        else
            screenshot->hide();
    }
    // A press during a slide freezes it: neither its time nor its position advances until the drag
    // ends.
    if (m_dragging || !m_sliding)
        return;
    m_slideTime += cTimer::getInstance()->getFrameTime();
    Float r = m_slideTime / m_slideDuration;
    // The last step is cut to land exactly on the target. Only now do the screenshots that a drag
    // disabled take clicks again.
    if (r > 1.0f)
    {
        r = 1.0f;
        m_sliding = false;
        for (cBorder* screenshot : m_screenshots)
            screenshot->enable();
    }
    // The square root makes the roll start fast and slow down: after a quarter of the time it has
    // covered half the way.
    m_roll->setPosition(Vector2(m_slideFrom + (m_slideTo - m_slideFrom) * std::sqrt(r), m_roll->getPosition().y));
    TRACE_END("void cMoreGames::process()")
}

void cMoreGames::startDrag(cView*)
{
    TRACE_BEGIN
    cMoreGames* screen = getInstance();
    if (!screen || !screen->m_return->isEnabled())
        return;
    screen->m_dragging = true;
    // Starts from the position onMouseMove() last recorded outside a drag, so the first move
    // shifts the roll only by the distance since then.
    screen->m_lastDragX = screen->m_lastCursorX;
    screen->m_dragDelta = 0.0f;
    TRACE_END("void cMoreGames::startDrag(cView* _self)")
}

void cMoreGames::onMouseMove(eControl, Long, cView* _self)
{
    TRACE_BEGIN
    cMoreGames* screen = dynamic_cast<cMoreGames*>(_self);
    const cLogic* logic = cLogic::getInstance();
    if (!screen || !logic)
        return;
    const Float x = logic->getCursorPos().x;
    if (!screen->m_dragging)
    {
        screen->m_lastCursorX = x;
        return;
    }
    const Float d = x - screen->m_lastDragX;
    // A call without sideways movement keeps the earlier delta, so endDrag() sees the direction of
    // the last real move.
    if (d != 0.0f)
    {
        screen->forbidUserInput(true);
        screen->m_dragDelta = d;
    }
    screen->m_roll->setPosition(screen->m_roll->getPosition() + Vector2(d, 0.0f));
    screen->m_lastDragX = x;
    TRACE_END("void cMoreGames::onMouseMove(eControl _ctrl, Long _value, cView* _self)")
}

void cMoreGames::endDrag(cView* _self)
{
    TRACE_BEGIN
    cMoreGames* screen = dynamic_cast<cMoreGames*>(_self);
    if (!screen || !screen->m_dragging)
        return;
    screen->m_dragging = false;
    // The cursor did not move sideways, so the current page is selected again. This also restarts
    // a slide that the press had frozen.
    if (screen->m_dragDelta == 0.0f)
    {
        screen->forbidUserInput(false);
        return;
    }
    const Float s = screen->m_dragDelta > 0.0f ? 1.0f : -1.0f;
    const Float width = screen->m_pageSize.x;
    // A roll without width has no page positions to measure the drag against: its direction leafs one page.
    Int page = screen->m_currentPage - static_cast<Int>(s);
    if (width > 0.0f)
    {
        // The half-width shift lets even a small drag turn the page in its direction. With base
        // 400 and width 600, page 1 has the roll at -200. Dragged left to -250, (650 + 300) / 600
        // + 0.5 is 2.08, cut to page 2; dragged right to -150, (550 - 300) / 600 + 0.5 is 0.92,
        // cut to page 0.
        const Float target =
            (screen->m_rollBase.x - screen->m_roll->getPosition().x - 0.5f * width * s) / width + 0.5f;
        // A roll dragged far off still lands on a page: the conversion gets a value an Int holds.
        page = static_cast<Int>(std::clamp(target, -1.0f, static_cast<Float>(screen->m_pageCount)));
    }
    screen->goToPage(page);
    TRACE_END("void cMoreGames::endDrag(cView* _self)")
}

// Reached from the return button and from Escape. The screen comes from the singleton, so the view
// passed in is not used.
void cMoreGames::onOk(cView*)
{
    TRACE_BEGIN
    if (cMoreGames* screen = getInstance(); screen && cView::isValid(screen))
        screen->hide();
    if (cMainMenu* menu = cMainMenu::getInstance())
        menu->show();
    TRACE_END("void cMoreGames::onOk(cView* _self)")
}

void cMoreGames::enabled()
{
    TRACE_BEGIN
    cBack::enabled();
    // Bound only while the screen is enabled; disabled() takes the binding back, so Escape does
    // not reach a screen that is out of use.
    if (cInput* input = cInput::getInstance())
        input->bind(ESCAPE, &cMoreGames::onOk, this);
    if (cAchievementManager* manager = cAchievementManager::getInstance())
        manager->hideAchievements();
    TRACE_END("void cMoreGames::enabled()")
}

void cMoreGames::disabled()
{
    TRACE_BEGIN
    if (cInput* input = cInput::getInstance())
        input->unbind(ESCAPE, {&cMoreGames::onOk, this});
    cBack::disabled();
    TRACE_END("void cMoreGames::disabled()")
}
