#pragma once
// The whole game on the headless engine with a player, run into the shop module on small layouts:
// four acts of two stages, every colour's levels at three steps (prices 50, 80 and 110 stars; step 1
// needs one built house of its kind, step 2 two), a scroll whose medals have three sockets, an enemy
// with a base, a hit and an idle animation.
#include "src/main/Application.h"
#include "src/Common/Module.h"
#include "src/Common/Player.h"
#include "src/Shop/ShopModule.h"
#include "tests/unit/src/Common/BalanceFiles.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport
{
inline std::string shopUpgrades()
{
    std::string text = "<Upgrades>";
    for (int c = 0; c < 6; ++c)
    {
        text += "<Color" + std::to_string(c) + ">";
        for (int l = 0; l < 3; ++l)
            text += "<Level" + std::to_string(l) +
                    R"( MaxUpgrade="2"><Upgrade0 Price="50" CoinPrice="5"/>)"
                    R"(<Upgrade1 Price="80" NeedHouseCount="1"/><Upgrade2 Price="110" NeedHouseCount="2"/></Level)" +
                    std::to_string(l) + ">";
        text += "</Color" + std::to_string(c) + ">";
    }
    return text + "</Upgrades>";
}

/// _acts acts of _stages stages needing _needStars each, with the shop's upgrade table.
inline std::string shopBalance(unsigned _acts = 4, unsigned _stages = 2, unsigned _needStars = 100)
{
    std::string text = progressionBalance(_acts, _stages, _needStars);
    const std::size_t from = text.find("<Upgrades>");
    const std::size_t to = text.find("</Upgrades>") + std::string("</Upgrades>").size();
    return text.replace(from, to - from, shopUpgrades());
}

class cShopTest : public testing::Test
{
protected:
    /// With _withSound the game's sound mixer runs on the fake audio device.
    explicit cShopTest(Engine::UInt _frameMs = 50, bool _withSound = false) : harness(options(_frameMs, _withSound)) {}
    void SetUp() override
    {
        writeGameData(harness);
        allowFramesOf(harness, 0.125f);
        writeShopLayouts(harness, 4, 2);
        harness.data("Shop/Scroll.xml", scrollLayout(3, 2));
        harness.data("Balance.xml", shopBalance());
    }
    /// Starts the game with a new player, lets _prepare change the profile, and runs the shop module.
    template <class F> bool enterShop(F _prepare)
    {
        startGame(harness);
        new cPlayer(L"Tester");
        _prepare(*cPlayer::getInstance());
        return reenterShop();
    }
    bool enterShop()
    {
        return enterShop([](cPlayer&) {});
    }
    /// Runs the shop module again (from wherever the game is).
    bool reenterShop()
    {
        cApplication::getInstance()->startModule(cShopModule::getInstance());
        return stepUntil(cShopModule::getInstance(), MODULE_RUNNING);
    }
    bool stepUntil(cModule* _module, eModuleStatus _status, int _limit = 80)
    {
        for (int frame = 0; frame < _limit; ++frame)
        {
            if (_module->getStatus() == _status)
                return true;
            harness.stepFrames(1);
        }
        return _module->getStatus() == _status;
    }
    /// Steps frames until _done holds; false when it never does.
    template <class F> bool waitFor(F _done, int _limit = 400)
    {
        for (int frame = 0; frame < _limit; ++frame)
        {
            if (_done())
                return true;
            harness.stepFrames(1);
        }
        return _done();
    }

    cEngineHarness harness;

private:
    static cEngineHarness::sOptions options(Engine::UInt _frameMs, bool _withSound)
    {
        cEngineHarness::sOptions result = gameOptions(_frameMs);
        result.sound = _withSound;
        return result;
    }
};
} // namespace TestSupport
