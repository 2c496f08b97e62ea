#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/View.h"

/// The level controller. Waits for cGame: so far only the running level's save file is known here,
/// so that the front end can offer to continue a level and drop the save.
class cGame : public Engine::cView, public Engine::cSingleton<cGame>
{
public:
    using Engine::cSingleton<cGame>::getInstance;

    explicit cGame(Engine::cView* _parent = nullptr) : Engine::cView(_parent) {}
    ~cGame() noexcept(false) override = default;

    /// The profiles folder and the current profile's ID with ".save"; empty without a profile.
    static Engine::String getSaveFileName();
    static Engine::Bool isSaveGameExist();
    static void deleteSaveGame();

    /// The finished board is full and still: the running level takes it from here.
    static void OnFinishBoard(void* _data);
};
