#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/input/Input.h"
#include "engine/UI/Back.h"

#include <vector>

namespace Engine
{
class cAnimButton;
class cBorder;
class cButtonPrototype;
class cMultilineText;
class cTextAnimButton;
} // namespace Engine

/// The more-games screen of the menu: a horizontal roll of pages, one screenshot each, leafed through
/// with previous and next, with a row of page buttons or by dragging the roll sideways, after which it
/// slides to a whole page. All content comes from "MainMenu/MoreGames.xml". Return or Escape goes back
/// to the main menu.
class cMoreGames : public Engine::cBack, public Engine::cSingleton<cMoreGames>
{
public:
    using Engine::cSingleton<cMoreGames>::getInstance;

    explicit cMoreGames(Engine::cView* _parent);
    ~cMoreGames() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void enabled() override;
    void disabled() override;

    /// Selects a page (clamped to the pages there are) and starts the slide to it.
    void goToPage(Engine::Int _page);
    /// True: the screenshots take no clicks. False: they take them again and the roll slides home.
    void forbidUserInput(Engine::Bool _forbid);

    Engine::Int getCurrentPage() const { return m_currentPage; }
    Engine::Int getPageCount() const { return m_pageCount; }
    Engine::Bool isSliding() const { return m_sliding; }
    Engine::cButtonPrototype* getRoll() const { return m_roll; }
    Engine::cButtonPrototype* getTouchSurface() const { return m_touch; }
    Engine::cTextAnimButton* getPrevButton() const { return m_prev; }
    Engine::cTextAnimButton* getNextButton() const { return m_next; }
    const std::vector<Engine::cBorder*>& getScreenshots() const { return m_screenshots; }
    const std::vector<Engine::cMultilineText*>& getPageTexts() const { return m_texts; }
    const std::vector<Engine::cAnimButton*>& getMapButtons() const { return m_mapButtons; }

    static void onRollButtonClick(Engine::cView* _view);
    static void startDrag(Engine::cView* _self);
    static void onMouseMove(Engine::eControl _ctrl, Engine::Long _value, Engine::cView* _self);
    static void endDrag(Engine::cView* _self);
    static void onOk(Engine::cView* _self);

private:
    // Children of the tree, as are all views below.
    Engine::cTextAnimButton* m_return;
    Engine::cTextAnimButton* m_prev;
    Engine::cTextAnimButton* m_next;
    Engine::cButtonPrototype* m_roll;
    Engine::cButtonPrototype* m_touch;
    Engine::Bool m_dragging = false;
    Engine::Float m_lastCursorX = 0.0f;
    Engine::Float m_lastDragX = 0.0f;
    Engine::Float m_dragDelta = 0.0f;
    Engine::Int m_pageCount = 0;
    Engine::Vector2 m_rollBase{};
    Engine::Vector2 m_pageSize{};
    Engine::Float m_slideFrom = 0.0f;
    Engine::Float m_slideTo = 0.0f;
    Engine::Float m_slideDuration = 0.0f;
    Engine::Float m_slideTime = 0.0f;
    Engine::Bool m_sliding = false;
    Engine::Int m_currentPage = 0;
    std::vector<Engine::cBorder*> m_screenshots;
    std::vector<Engine::cMultilineText*> m_texts;
    std::vector<Engine::cMultilineText*> m_captions;
    std::vector<Engine::cAnimButton*> m_mapButtons;
};
