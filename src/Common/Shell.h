#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

namespace Engine
{
class cView;
} // namespace Engine
class cModule;

/// The modules by name, for the screens that switch to one another.
enum class eModuleId
{
    Logo,
    Menu,
    Shop,
    Game,
    Comics,
};

/// The menu screens that the achievements ask after.
enum class eScreenView
{
    MainMenu,
    Credits,
    MoreGames,
    Achievements,
};

/// The application shell as the code below the program sees it. The program (src/main) puts the modules
/// together and implements it; the modules, their screens and the shared parts reach the others through
/// it. While no application runs, getInstance is null and callers skip what needs it.
class iShell : public Engine::cSingleton<iShell>
{
public:
    ~iShell() noexcept(false) override = default;

    /// Switches to a module: through the loader fade when it needs preloading, else at once.
    virtual void startModule(eModuleId _module) = 0;
    /// A module reached its prepared status.
    virtual void onModuleLoaded(cModule* _module) = 0;

    virtual Engine::Bool isExitPanelOpen() const = 0;
    /// Asks before quitting, as the window's close request does.
    virtual void askToExit() = 0;
    /// Takes the current screen out of play while a question of its own is open; giveViewBack discards
    /// the question and gives the screen back.
    virtual void takeViewOutOfPlay() = 0;
    virtual void giveViewBack(Engine::cView* _panel) = 0;
    /// The comic that played has ended.
    virtual void comicsFinished() = 0;

    /// Null while that screen does not exist.
    virtual Engine::cView* getView(eScreenView _view) const = 0;
};
