#pragma once
// A player's hand on the whole game: the engine harness on a copy of the sample data, driven only through
// the cursor, the buttons and keys of the input devices and typed characters, and looking at the game only
// through its views and the board's hint query. See docs/testing.md.
#include "engine/base/Types.h"
#include "engine/UI/Registry.h"
#include "engine/UI/Control.h"
#include "engine/UI/View.h"
#include "tests/unit/support/EngineHarness.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cModule;

namespace TestSupport
{
/// What one level took: its act, the steps its moves spent and the suns it ended with.
struct sLevelPlayed
{
    Engine::UInt act = 0;
    Engine::Float moves = 0;
    Engine::UInt suns = 0;
};

/// What the player did in an act besides its levels: the first house bought (-1 for none), the houses and
/// upgrade steps bought, whether a visit found a step the stars and houses open, the tips closed.
struct sActPlayed
{
    int house = -1;
    int houses = 0;
    int upgrades = 0;
    bool upgradeOpened = false;
    int tips = 0;
};

/// The bundled balance with the aims ("winScores") of its first _quickActs acts a fifteenth as large: the
/// scenarios' player, who moves while the board still scores, wins each of their levels within its step budget
/// in a few moves, and those acts play quickly.
std::string quickBalance(Engine::UInt _quickActs = ~0u);

class cScriptedPlayer
{
public:
    /// Frames of this length: longer than the game's own cap, shorter than its clamp.
    static constexpr Engine::UInt FRAME_MS = 40;
    /// The longest frame the game counts whole, its clamp ("MinFps" 10 of the constants): for a scenario
    /// whose level spends much of its time waiting for the board.
    static constexpr Engine::UInt CLAMP_FRAME_MS = 100;

    /// A harness on a copy of the sample data, stepping frames of _frameMs; with _userHome, a per-user folder
    /// the test owns, which a later player given the same folder finds as this one left it.
    explicit cScriptedPlayer(unsigned _seed, const std::filesystem::path& _userHome = {},
                             Engine::UInt _frameMs = FRAME_MS);
    ~cScriptedPlayer();

    cEngineHarness& harness() { return *m_harness; }

    /// Starts the game with the generator seeded; true once the menu runs (the logos skipped by a click).
    /// Throws when the frame length is longer than the game's clamp: the game would count less time than
    /// the clock, and every wait would be longer than it says.
    bool startToMenu();
    /// A first start: the name typed, Play after a wait of the seed's own, the intro comic's Next and Skip, up
    /// to the first level (fails the test where the game does not go that way).
    void newPlayerToFirstLevel();
    /// The same up to the press of the comic's Skip, the frame the first level starts to come in.
    void newPlayerSkipsTheIntro();
    /// Steps frames until _done holds or _seconds of game time have passed, as the clock counts them: the
    /// frames _done steps itself (a click, a wait) count too.
    bool stepUntil(const std::function<bool()>& _done, double _seconds);
    void wait(double _seconds);

    /// Whether the current module is the one of that file and runs.
    static bool running(const std::string& _moduleFile);
    bool waitForModule(const std::string& _moduleFile, double _seconds = 30);

    /// A left click at a window position; the frames of the press's effects follow.
    void click(Engine::Float _x, Engine::Float _y);
    /// A press and release of a key by its scan code.
    void key(Engine::UInt _scanCode);
    /// Each character as the system's typed-character message.
    void type(const std::wstring& _text);

    /// The first view of that type on screen and enabled, in creation order.
    template <class T> static T* shown()
    {
        for (Engine::cView* view : Engine::UI::getProcessRegistry().views)
            if (auto* found = dynamic_cast<T*>(view); found && view->isShown() && view->isEnabled())
                return found;
        return nullptr;
    }

    /// Clicks the yes or no button of the question on screen; false when none shows.
    bool answer(bool _yes);
    /// Asks the window to close as the system does, and answers the exit question yes: the game ends.
    bool quitThroughExitPrompt();

    /// Clicks the middle of a control, once the tips on screen are closed (unless it is a tip's own).
    void click(const Engine::cControl* _control);
    /// Closes every tip on screen: its OK button when it has one, else a press in the screen's corner, away
    /// from every control. Returns how many.
    int closeTips();
    /// How many tips closeTips has closed so far, those closed before a click beside them too.
    int tipsClosed() const { return m_tipsClosed; }

    /// In the shop: the build button of the first house that offers one the player's stars pay for, then yes
    /// in the house panel, then the notice of the upgrade it opens closed. Returns the house's index, or -1
    /// when none was offered.
    int buyFirstHouse();
    /// In the shop: the statue of the colour opens the upgrade scroll, its buy button buys a step, its
    /// back button closes it. False when the scroll did not open.
    bool buyUpgradeStep(Engine::UInt _colour);
    /// The lives button (of the shop or the finish panel) starts the next level.
    bool playNextLevel();

    /// Swaps the two items of a move, as two clicks, once both its stones have settled: a crystal's own move
    /// into a line when it has one (the level's bar stops short of each crystal until it is taken, and a
    /// player goes for it), else the one the board's hint query offers. False when the board takes no move now.
    bool playMove();
    /// With true, playMove plays only once every stone of the board stands still, as a player who watches each
    /// cascade to its end; by default it plays as soon as the move's two stones do.
    void waitForStillBoard(bool _wait) { m_waitsForStillBoard = _wait; }
    /// Plays moves, closing the tips that open, until the level's finish panel shows; false when it does
    /// not within _seconds, or at once when the in-game menu opens (the player never asks for it here).
    bool winLevel(double _seconds = 600);
    /// The player's current act, from one of its levels running to its monument complete: every level
    /// played to its aim, the shop after each building the won stages, tips closed, and on the way once an act
    /// the upgrade step that a colour's scroll opens on when the stars and the houses built pay for it, and
    /// the first house offered that the stars pay for: one before the act's step, then one a visit. A level
    /// that spends more steps than its budget holds ends without a sun and pays the act's normal stars only;
    /// the stage then takes another level. An act before the last ends with the new element's panel; the last
    /// one with the ending comic starting. _levels gets what each level took, _act the rest.
    void playAct(std::vector<sLevelPlayed>& _levels, sActPlayed& _act);
    /// The level's step budget as winLevel last saw it before the finish panel showed: the panel then drains
    /// what is left, and shows a budget spent past zero as zero.
    Engine::Float budgetAtFinish() const { return m_budgetAtFinish; }

    /// What a player sees now, for a failure's message: the module, the views on screen by type, the board.
    static std::string describe();

private:
    std::unique_ptr<cEngineHarness> m_harness;
    unsigned m_seed;
    Engine::UInt m_frameMs;
    // The board as the last look found it, without a move and every stone still: what it showed (a digest
    // of every stone's place, colour, block and prize) and when.
    bool m_stuck = false;
    std::size_t m_stuckLook = 0;
    Engine::UInt m_stuckAt = 0;
    Engine::Float m_budgetAtFinish = 0;
    bool m_waitsForStillBoard = false;
    int m_tipsClosed = 0;
};
} // namespace TestSupport
