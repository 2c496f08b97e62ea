#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/YesNo.h"

#include <vector>

namespace Engine
{
class cMultilineText;
class cTextLine;
class cPicture;
} // namespace Engine

/// The notice of something newly available: a new upgrade (given a colour) or the element of a new
/// act (given the act, whose colour its own table gives). Shows that colour's medal with its caption;
/// either answer closes it through the shop's handler. An element notice waits before it fades in.
class cUnlockUpgradePanel : public Engine::cYesNo, public Engine::cSingleton<cUnlockUpgradePanel>
{
public:
    using Engine::cSingleton<cUnlockUpgradePanel>::getInstance;

    /// A root view; _act is -1 for an upgrade notice.
    cUnlockUpgradePanel(const char* _layout, Engine::UInt _colour, Engine::Int _act);
    ~cUnlockUpgradePanel() noexcept(false) override;

    void absoluteProcess() override;
    void loadXML(Engine::iXML* _xml) override;

    /// Deletes the panel at the frame's end; a new panel may be made at once. (A panel fading out as a
    /// root view would outlive a shut-down that comes before its fade ends.)
    void retire();
    /// Starts the wait before the panel fades in.
    void startDelay(Engine::Float _seconds)
    {
        m_delay = _seconds;
        m_waiting = true;
    }
    Engine::UInt getColour() const { return m_colour; }
    Engine::Bool isWaiting() const { return m_waiting; }
    Engine::cMultilineText* getCaption() const { return m_caption; }
    /// Over a new element's medal: the act it ends ("Act 1 complete!"); empty and hidden otherwise.
    Engine::cTextLine* getActTitle() const { return m_actTitle; }
    const std::vector<Engine::cPicture*>& getMedalPictures() const { return m_medals; }

    /// The colour of an act that names none: no medal is shown.
    static constexpr Engine::UInt NoColour = 0xFFFFFFFFu;

private:
    std::vector<Engine::cPicture*> m_medals; // children
    Engine::UInt m_colour;
    Engine::cMultilineText* m_caption; // a child
    Engine::cTextLine* m_actTitle;     // a child
    std::vector<Engine::UInt> m_actColours;
    Engine::Int m_act;
    Engine::Float m_delay = 0.0f;
    Engine::Bool m_waiting = false;
};
