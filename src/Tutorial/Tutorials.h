#pragma once
#include "src/Common/Callback.h"
#include "src/Common/TipState.h"
#include "src/Tutorial/TipIds.h"

#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <array>
#include <map>

namespace Engine
{
class cView;
class iXML;
} // namespace Engine
class iTip;
class iTipItem;

/// How one tip shows, from "Tutorial/Tutorial.xml".
struct sTipInfo
{
    Engine::WString Text; // translated
    Engine::Bool NoAutocomplete = false; // closing the window does not mark the tip learned
    Engine::Bool ShowButton = true;
    Engine::Bool AutoClose = true; // Escape or a press also closes the window
    Engine::Bool BlockView = true; // the caller's owner view is taken out of play while the tip shows
    Engine::Bool ShowArrow = true;
    Engine::Float BlockCloseTimer = 0.0f; // seconds in which Escape and presses cannot close it
    Engine::Float Angle = 45.0f;          // of the arrow, degrees
    Engine::Bool Marker = false; // a frame on the board and nothing more: no box, no arrow, it takes no input
};

/// The catalogue of the tutorial tips and the controller of the one tip window that may be up. Game code
/// decides when a tip is due, asks canShowTip and calls tryShowTip; the catalogue refuses while another tip
/// is current, while the pause between tips runs, while an achievement popup shows or while the board has
/// dark cells. A tip closed or cleared is learned once per player ("tut_TutorialShowed"). Window kind 0
/// ("Tutorial/SelectArrowTip.xml") serves the board, kind 1 ("Tutorial/SelectTipShop.xml") the meta-game.
class cTutorials : public Engine::cSingleton<cTutorials>, public iTipState
{
public:
    using Engine::cSingleton<cTutorials>::getInstance;

    /// The view is not used.
    explicit cTutorials(Engine::cView* _unused);
    /// Clears, then the two windows go to the deferred deletion.
    ~cTutorials() noexcept(false) override;

    virtual void loadXML(Engine::iXML* _xml);
    /// The per-frame step: the pause runs down and a window that has faded out is cleared.
    virtual void process();
    /// A window that closed itself with auto-close: its tip is learned once the pause has run out.
    virtual void setClosedTip();

    /// The tip is not learned, no window is current and the buy-steps panel is not up.
    Engine::Bool canShowTip(eTip _tip) const;
    /// A tip at a board item: at _position, or at the item itself for (-1, -1); window kind 0, no owner. The
    /// frame takes in the cell of _also too (the other stone of a move), when given.
    Engine::Bool tryShowTip(eTip _tip, iTipItem* _item, Engine::Vector2& _position, Engine::Bool& _force,
                            iTipItem* _also = nullptr);
    /// A tip at _target ((-1, -1): none) with a frame over _rect ((0, 0, 0, 0): none) in window kind
    /// _kind; _owner is taken out of play while it shows when the tip blocks; _callback runs at its close.
    Engine::Bool tryShowTip(Engine::Vector2& _target, Engine::cRect& _rect, eTip _tip, Engine::cView* _owner,
                            Engine::Bool _force, Engine::Int _kind, fCallback _callback);
    /// Hides the current window when it shows _tip.
    void hideTip(eTip _tip);
    /// Closes and forgets the window; the current tip stays and the pause does not restart.
    void hideTip(iTip* _window);
    /// Takes the current window away, its tip not learned, and restarts the pause.
    void clear();
    void complete(eTip _tip);
    /// Reloads every learned flag from the player's profile.
    void updateTutorial() override;
    Engine::Bool isTipCompleted(eTip _tip) const;
    /// The current window waits, hidden and unread, under a question or panel that came over its screen.
    Engine::Bool isTipAside() const { return m_currentWindow && m_aside; }

    /// A tip window is current.
    Engine::Bool isTipShowing() const override { return m_currentWindow != nullptr; }
    /// The board item the current window follows; null for none.
    iTipItem* getTipItem() const;
    /// Hands the current window another item to follow (null: none).
    void setTipItem(iTipItem* _item);

    iTip* getCurrentWindow() const { return m_currentWindow; }
    eTip getCurrentTip() const { return m_currentTip; }
    iTip* getWindow(Engine::Int _kind) const;
    Engine::Float getPauseCountdown() const { return m_pause; }
    Engine::Float getShowDelay() const { return m_showDelay; }
    const sTipInfo& getTipInfo(eTip _tip) const { return m_tips[_tip]; }
    const Engine::Vector2& getScreenCentre() const { return m_centre; }

private:
    /// Marks the tip learned unless NoAutocomplete, in the profile too; logged the first time only.
    void learn(eTip _tip);
    /// A question or panel stands over the screen the current tip was asked on.
    Engine::Bool isCovered() const;
    void putAside(Engine::Bool _aside);
    void logShown() const;

    std::array<sTipInfo, TIPS_COUNT> m_tips{};
    std::array<Engine::Bool, TIPS_COUNT> m_completed{};
    iTip* m_currentWindow = nullptr;
    eTip m_currentTip = Tip_NONE;
    Engine::cView* m_owner = nullptr; // the screen the current tip was asked over, when it gave one
    Engine::Bool m_aside = false;      // the current window waits hidden until nothing covers its screen
    Engine::Bool m_takingAway = false; // the game closes the window: its close learns nothing
    std::map<Engine::Int, iTip*> m_windows; // root views, discarded with the catalogue
    Engine::Float m_pause = 0.0f;           // seconds; an unforced tip waits while above 0
    Engine::Float m_showDelay = 3.0f;
    Engine::Vector2 m_centre{500.0f, 400.0f}; // half the screen
};
