#pragma once
// The whole game on the headless engine, run up to the menu module, on the smallest menu layouts of
// writeGameData (buttons where the tests click, no pictures or fonts) and four achievements.
#include "engine/UI/Registry.h"
#include "engine/UI/YesNo.h"
#include "src/main/Application.h"
#include "src/Common/Module.h"
#include "src/MainMenu/MenuModule.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport
{
/// A text button of the layouts at a place, 100 x 40.
inline void writeMenuData(const cEngineHarness& _harness)
{
    writeGameData(_harness);
    allowFramesOf(_harness, 0.125f);
    std::string achievements = "<Achievements>";
    const char* ids[] = {"ACHIEVE_MATCH_X_ELEMENTS", "ACHIEVE_X_COMBO_MATCH", /* id 2 left out */
                         "ACHIEVE_MAKE_ALL_TOP_ELEMENTS_PER_LEVEL", "ACHIEVE_CRAZY_FROG"};
    for (const char* id : ids)
        achievements += std::string("<") + id + R"( Icon="Icon.png" Value="3"><Caption>)" + id + "</Caption><Text>t</Text></" + id + ">";
    _harness.data("Achivments/Achievements.xml", achievements + "</Achievements>");
}

/// The enabled yes/no panels on screen.
inline std::vector<Engine::cYesNo*> openPanels()
{
    std::vector<Engine::cYesNo*> panels;
    for (Engine::cView* view : Engine::UI::getProcessRegistry().views)
        if (auto* panel = dynamic_cast<Engine::cYesNo*>(view); panel && panel->isEnabled())
            panels.push_back(panel);
    return panels;
}

class cMenuTest : public testing::Test
{
protected:
    /// With _sound, the engine runs the sound mixer on the fake audio device; with _deviceOpens false the
    /// mixer finds no device and stays silent.
    explicit cMenuTest(bool _sound = false, bool _deviceOpens = true) : harness(options(_sound, _deviceOpens)) {}
    void SetUp() override { writeMenuData(harness); }
    static cEngineHarness::sOptions options(bool _sound, bool _deviceOpens)
    {
        cEngineHarness::sOptions result = gameOptions(125);
        result.sound = _sound;
        result.sound_device_opens = _deviceOpens;
        return result;
    }
    /// Starts the game and runs the menu module; false when it does not reach running.
    bool runMenu()
    {
        harness.start();
        cApplication::getInstance()->startModule(cMenuModule::getInstance());
        return stepUntil(cMenuModule::getInstance(), MODULE_RUNNING);
    }
    bool stepUntil(cModule* _module, eModuleStatus _status, int _limit = 60)
    {
        for (int frame = 0; frame < _limit; ++frame)
        {
            if (_module->getStatus() == _status)
                return true;
            harness.stepFrames(1);
        }
        return _module->getStatus() == _status;
    }

    cEngineHarness harness;
};
} // namespace TestSupport
