#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Border.h"
#include "engine/UI/View.h"

#include <list>
#include <vector>

/// One splash picture of the logo sequence, with its fade-in, show and fade-out times in seconds.
class cLogoInfo : public Engine::cBorder
{
public:
    explicit cLogoInfo(Engine::cView* _parent) : Engine::cBorder(_parent) {}

    void loadXML(Engine::iXML* _xml) override;

    Engine::Float FadeUpTime = 0.2f;
    Engine::Float FadeDownTime = 0.2f;
    Engine::Float ShowTime = 1.0f;
};

/// Runs the splash pictures of "Logo/ShowLogo.xml" one after the other, each fading in, staying and
/// fading out; any key or a click skips ahead. After the last one it starts the menu module. The pictures
/// after the first are read while the first one shows.
class cShowLogo : public Engine::cView, public Engine::cSingleton<cShowLogo>
{
public:
    using Engine::cSingleton<cShowLogo>::getInstance;

    enum eLogoPhase : Engine::Int
    {
        PHASE_FADE_UP = 0,
        PHASE_SHOW = 1,
        PHASE_FADE_DOWN = 2,
        PHASE_IDLE = 3,
    };

    /// Reads the layout and starts the first logo (or ends at once when there is none).
    cShowLogo();
    ~cShowLogo() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void enabled() override;
    void disabled() override;

    void startLogo(Engine::Int _index);
    void switchLogo();
    /// Stops taking input, goes away at the end of the frame and starts the menu module.
    void exit();
    /// Any key or mouse button: skips to the next logo on every other call of this sequence.
    static void onAnyKey(Engine::cView* _self);

    Engine::Int getCurrent() const { return m_current; }
    eLogoPhase getPhase() const { return m_phase; }
    Engine::Float getTime() const { return m_time; }
    const std::vector<cLogoInfo*>& getLogos() const { return m_logos; }
    /// Resource paths loaded one per frame while a logo shows; input may not skip them unless allowed.
    std::list<Engine::String>& getPreload() { return m_preload; }
    void setAllowSkipPreload(Engine::Bool _allow) { m_allowSkipPreload = _allow; }

private:
    Engine::Int m_current = -1;
    eLogoPhase m_phase = PHASE_IDLE;
    std::vector<cLogoInfo*> m_logos; // children of this view
    Engine::Float m_time = 0.0f;
    std::list<Engine::String> m_preload;
    Engine::Bool m_allowSkipPreload = true;
    // One stroke raises more than one call: the first input skips, the next one does not, and so on. A
    // sequence starts its own count, so a second one in the same run skips on its first input too.
    Engine::Bool m_skipToggle = true;
    // Each logo's layout until its picture is read: the first is read at once, the others once the first
    // shows (or when a skip reaches them), so that the sequence's first frame waits for one picture only.
    std::vector<Engine::iXML*> m_unread;

    void readLogo(std::size_t _index);
};
