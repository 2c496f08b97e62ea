// The menu module on the whole headless game: the profile at first start, with a damaged profile and on
// a return; the play routing; the exit question over open options.
#include "src/MainMenu/MenuModule.h"

#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/files/Profile.h"
#include "engine/UI/NewProfile.h"
#include "engine/UI/TextBox.h"
#include "engine/UI/TextButton.h"
#include "src/Comics/Comics.h"
#include "src/Common/Player.h"
#include "src/Common/ScrollableSelectProfile.h"
#include "src/Game/Game.h"
#include "src/Game/GameModule.h"
#include "src/MainMenu/MainMenu.h"
#include "src/Common/Options.h"
#include "src/Shop/ShopModule.h"
#include "tests/unit/src/MainMenu/MenuFixture.h"

#include <filesystem>
#include <fstream>

using namespace Engine;
using TestSupport::cEngineHarness;
using TestSupport::cMenuTest;
using TestSupport::openPanels;

namespace
{
// An ASSERT in a helper returns from the helper only, so after a missing dialog the calling test
// runs on and fails at its own next check.
void confirmName(const WString& _name)
{
    cNewProfile* dialog = cNewProfile::getInstance();
    ASSERT_NE(dialog, nullptr);
    dialog->getNameEdit()->setText(_name);
    // The handler is called directly with no sender, so the name is confirmed without a click or
    // the place of a button.
    cNewProfile::onOk(nullptr);
}

/// The players list with its list, name field and buttons, and the question before a delete.
void writePlayersList(const cEngineHarness& _harness)
{
    // Builds one button element: button("DeleteButton", 640) gives a DeleteButton at 640,600 of
    // 100 x 40. The four buttons stand 120 apart and are 100 wide, so they do not overlap, and the
    // tests can click 640,600 for Delete and 760,600 for Cancel.
    const auto button = [](const char* _tag, int _x)
    { return std::string("<") + _tag + " position='" + std::to_string(_x) + ",600' size='100,40' Visible='1' Enable='1'/>"; };
    // The tests that use these layouts write them before harness.start(), so the files are in
    // place when the game comes up.
    _harness.data("UI/SelectUser.xml", "<SelectUser StringOK='Play' StringNew='Create'>"
                                       "<List position='512,300' size='300,200' Visible='1' Enable='1'>"
                                       "<Mask position='512,300' size='300,200' Visible='1' Enable='1'/>"
                                       "<Layout Visible='1' Enable='1'/></List>"
                                       "<NameEdit position='512,450' size='300,40' Visible='1' Enable='1'/>" +
                                           button("OkButton", 400) + button("ExitButton", 520) +
                                           button("DeleteButton", 640) + button("CancelButton", 760) + "</SelectUser>");
    _harness.data("Ui/YesNoDelete.xml", "<YesNo position='512,384' size='300,200'>"
                                        "<YesButton position='460,430' size='100,40' Visible='1' Enable='1'/>"
                                        "<NoButton position='564,430' size='100,40' Visible='1' Enable='1'/></YesNo>");
}

/// Steps until the players list has faded out and gone; false when it stays.
bool listClosed(cEngineHarness& _harness)
{
    // The instance is checked before each step, so a list already gone costs no frame and one that
    // stays costs 40.
    for (int frame = 0; frame < 40 && cScrollableSelectProfile::getInstance(); ++frame)
        _harness.stepFrames(1);
    // Asked once more because the loop also ends on its frame limit, with the list still there.
    return cScrollableSelectProfile::getInstance() == nullptr;
}

/// The stored names, in name order.
NAME_LIST storedNames()
{
    NAME_LIST names;
    // With no profile loaded the result is an empty list, so a comparison fails with a readable
    // message instead of a null access.
    if (const cProfile* profile = cProfile::getInstance())
        profile->getNames(names);
    return names;
}

// Walks from an empty user folder to a named player, then out to the shop and back, to show that
// the name dialog belongs to a start without a profile and not to each entry into the menu.
TEST_F(cMenuTest, TheFirstStartAsksForANameWhileTheMenuWaitsBehind)
{
    ASSERT_TRUE(runMenu());
    cMainMenu* menu = cMainMenu::getInstance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isShown());
    // Shown but not enabled: the title is drawn behind the dialog but takes no input until a name
    // is confirmed.
    EXPECT_FALSE(menu->isEnabled());
    ASSERT_NE(cNewProfile::getInstance(), nullptr);
    EXPECT_TRUE(cNewProfile::getInstance()->isEnabled());

    confirmName(L"Tester");
    harness.stepFrames(2);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->getProfileText()->getText(), L"Tester");
    ASSERT_NE(cPlayer::getInstance(), nullptr);

    // Back from another module with the profile loaded: no dialog, the name stays.
    cApplication::getInstance()->startModule(cShopModule::getInstance());
    // stepUntil looks at the status before it steps, so waiting for the shop proves that the menu
    // was really left. Without this the later wait could be met by the first visit.
    ASSERT_TRUE(stepUntil(cShopModule::getInstance(), MODULE_RUNNING));
    cApplication::getInstance()->startModule(cMenuModule::getInstance());
    ASSERT_TRUE(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING));
    harness.stepFrames(1);
    EXPECT_TRUE(openPanels().empty());
    // The instance is fetched again rather than taken from the pointer above, because the menu may
    // have been rebuilt while the shop ran.
    ASSERT_NE(cMainMenu::getInstance(), nullptr);
    EXPECT_TRUE(cMainMenu::getInstance()->isEnabled());
    EXPECT_EQ(cMainMenu::getInstance()->getProfileText()->getText(), L"Tester");
}

TEST_F(cMenuTest, ADamagedProfileIsDeletedNoticedAndThePlayerChoosesAnother)
{
    // The engine is started by hand and not through runMenu(), as the damaged profile has to be on
    // disk before the menu module looks for one.
    harness.start();
    {
        // The block ends the profile's life at once: its file stays, and no live object can write
        // a good copy over the damage done below.
        cProfile profile(L"Broken");
    }
    std::filesystem::path file;
    // The file is searched by name through the whole user folder, so the test does not depend on
    // the folder the profiles are kept in.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(harness.userHome()))
        if (entry.path().filename() == "00000001.xml")
            file = entry.path();
    // Without a hit the path is empty and the damage below would go nowhere, leaving a healthy
    // profile to be tested.
    ASSERT_FALSE(file.empty());
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the menu module starts.
    std::ofstream(file, std::ios::trunc) << "<<< not a profile";

    cApplication::getInstance()->startModule(cMenuModule::getInstance());
    ASSERT_TRUE(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING));
    harness.stepFrames(1);
    EXPECT_FALSE(std::filesystem::exists(file));
    const std::vector<cYesNo*> panels = openPanels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_FALSE(cMainMenu::getInstance()->isEnabled());

    // No on the notice leads to the players list, and the title stays disabled until that list is
    // left too.
    cYesNo::onNo(panels.front()->getNoButton());
    harness.stepFrames(2);
    ASSERT_NE(cScrollableSelectProfile::getInstance(), nullptr);
    EXPECT_FALSE(cMainMenu::getInstance()->isEnabled());
    // Cancel is called through its handler, since this test does not write the players list
    // layout; the next test leaves the list by key.
    cMainMenu::onUserCancel();
    EXPECT_TRUE(cMainMenu::getInstance()->isEnabled());
}

// A damaged profile beside a sound one: the list that asks who plays may be left with Escape, and then the
// sound player plays, named on the title, with their own progress; nothing of the damaged one is saved over it.
TEST_F(cMenuTest, LeavingThePlayersListAfterADamagedProfileKeepsTheOtherPlayersProgress)
{
    writePlayersList(harness);
    harness.start();
    {
        // Bob has to be made first: the files are numbered in order of creation, so 00000002.xml
        // below is the one of Broken. The later profile is also the current one, which makes the
        // damaged profile the one the menu tries first.
        cPlayer sound(L"Bob");
        // Any value a new player does not start with would do; it tells Bob's own progress from a
        // fresh one.
        sound.setStars(77);
    }
    {
        cProfile profile(L"Broken");
    }
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(harness.userHome()))
        if (entry.path().filename() == "00000002.xml")
            file = entry.path();
    ASSERT_FALSE(file.empty());
    std::ofstream(file, std::ios::trunc) << "<<< not a profile";

    cApplication::getInstance()->startModule(cMenuModule::getInstance());
    ASSERT_TRUE(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING));
    harness.stepFrames(1);
    const std::vector<cYesNo*> panels = openPanels();
    ASSERT_EQ(panels.size(), 1u);
    cYesNo::onNo(panels.front()->getNoButton());
    harness.stepFrames(20);
    ASSERT_NE(cScrollableSelectProfile::getInstance(), nullptr);
    harness.control(1); // Escape
    ASSERT_TRUE(listClosed(harness)) << "the players list stayed";
    EXPECT_EQ(cMainMenu::getInstance()->getProfileText()->getText(), L"Bob");
    ASSERT_NE(cPlayer::getInstance(), nullptr);
    // The title text and the loaded profile are checked apart, since a right name on screen would
    // not prove that saves go to Bob.
    EXPECT_EQ(cProfile::getInstance()->m_name, L"Bob");
    // The save is forced here because this is the moment when progress of the wrong player would
    // land in Bob's file.
    cPlayer::save();
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 77u);
    // The live player is removed before Bob is opened again, so the 77 stars in the last check
    // come from the file and not from memory.
    delete cPlayer::getInstance();
    cPlayer reopened(L"Bob");
    EXPECT_EQ(reopened.getStars(), 77u);
}

// The player who plays deleted on the players list, which is then left with Escape or Cancel: the list made
// the first remaining player the one who plays, and the title names them.
class cDeleteThePlayerWhoPlays : public cMenuTest, public testing::WithParamInterface<bool>
{
};

TEST_P(cDeleteThePlayerWhoPlays, TheTitleNamesThePlayerLeftPlaying)
{
    const bool escape = GetParam();
    writePlayersList(harness);
    harness.start();
    // Made and destroyed in one statement, which leaves just the stored profile. The order counts:
    // the one made last is the current user.
    delete new cProfile(L"Bob");
    delete new cProfile(L"alice"); // the current user
    cApplication::getInstance()->startModule(cMenuModule::getInstance());
    ASSERT_TRUE(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING));
    harness.stepFrames(2);
    cMainMenu* menu = cMainMenu::getInstance();
    ASSERT_EQ(menu->getProfileText()->getText(), L"alice");

    harness.click(900, 40); // the players button
    harness.stepFrames(20);
    cScrollableSelectProfile* players = cScrollableSelectProfile::getInstance();
    ASSERT_NE(players, nullptr);
    // Delete is meant for the player in the name field, so this makes sure that the click below
    // hits the one who plays.
    ASSERT_EQ(players->getNameEdit()->getText(), L"alice");
    harness.click(640, 600); // Delete
    harness.stepFrames(20);
    ASSERT_EQ(openPanels().size(), 1u) << "Delete asks first";
    harness.control(28); // Return: yes
    harness.stepFrames(20);
    // Comparing the whole list shows both that alice is gone and that Bob was not deleted with
    // her.
    ASSERT_EQ(storedNames(), (NAME_LIST{L"Bob"}));
    // Both ways out have to give the same result, as the change of player was already made by the
    // delete and not by the way the list is left.
    if (escape)
        harness.control(1);
    else
        harness.click(760, 600); // Cancel
    ASSERT_TRUE(listClosed(harness)) << "the players list stayed";
    EXPECT_TRUE(menu->isEnabled());
    ASSERT_NE(cPlayer::getInstance(), nullptr);
    // Bob has to be loaded as well as named: the title could still read alice while Bob's profile
    // is in use, or the other way round.
    EXPECT_EQ(cProfile::getInstance()->m_name, L"Bob");
    EXPECT_EQ(menu->getProfileText()->getText(), L"Bob");
}

INSTANTIATE_TEST_SUITE_P(Leaving, cDeleteThePlayerWhoPlays, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& _info) { return _info.param ? "Escape" : "Cancel"; });

// Runs the rows one after another in a single game, each from the menu through Play to a module
// and back, so a row must leave no save behind for the next.
TEST_F(cMenuTest, PlayGoesToTheSavedLevelTheIntroOrTheShop)
{
    struct sCase
    {
        const char* name;
        bool save;
        UInt comics;
        bool answerYes;
        // A function and not a module pointer: the table is built before runMenu() starts the
        // game, and the instance is asked for only when the row needs it.
        cModule* (*expected)();
    };
    const sCase cases[] = {
        {"save, yes", true, 1, true, [] { return static_cast<cModule*>(cGameModule::getInstance()); }},
        {"save, no", true, 1, false, [] { return static_cast<cModule*>(cShopModule::getInstance()); }},
        {"no save, comics played", false, 1, false, [] { return static_cast<cModule*>(cShopModule::getInstance()); }},
        // No intro comic in the data: it ends at once and the first level starts.
        {"no save, new player", false, 0, false, [] { return static_cast<cModule*>(cGameModule::getInstance()); }},
    };
    ASSERT_TRUE(runMenu());
    confirmName(L"Router");
    harness.stepFrames(2);
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first row finds the menu running; later rows wait here for the return requested at
        // the end of the row before.
        ASSERT_TRUE(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING));
        harness.stepFrames(1);
        cPlayer::getInstance()->setComicsState(c.comics);
        if (c.save)
        {
            // An empty file is enough, as the question depends on the save being there and not on
            // its content.
            ASSERT_TRUE(cFileManager::getInstance()->create(cGame::getSaveFileName(), true) != nullptr);
        }
        // For the rows without a save this also proves that the rows before cleaned up: the first
        // deletes its file by hand, the second loses it by answering no.
        EXPECT_EQ(cGame::isSaveGameExist(), c.save);

        cMainMenu* menu = cMainMenu::getInstance();
        cMainMenu::onClick(menu->getPlayButton());
        if (c.save)
        {
            const std::vector<cYesNo*> panels = openPanels();
            ASSERT_EQ(panels.size(), 1u);
            EXPECT_FALSE(menu->isEnabled());
            if (c.answerYes)
            {
                cYesNo::onYes(panels.front()->getYesButton());
            }
            else
            {
                cYesNo::onNo(panels.front()->getNoButton());
            }
            // Checked before any frame runs: yes keeps the file for the game to continue from, no
            // drops it at once.
            EXPECT_EQ(cGame::isSaveGameExist(), c.answerYes);
            if (c.answerYes)
            {
                // The file holds no level, so it is taken away before the frames below bring up
                // the game module.
                cGame::deleteSaveGame();
            }
        }
        cModule* expected = c.expected();
        ASSERT_TRUE(stepUntil(expected, MODULE_RUNNING));
        if (!c.save && c.comics == 0)
        {
            // The intro counts as seen although there was no comic to show, so the state goes from
            // 0 to 1 and the next Play without a save leads to the shop.
            EXPECT_EQ(cPlayer::getInstance()->getComicsState(), 1u);
        }
        cApplication::getInstance()->startModule(cMenuModule::getInstance());
    }
}

// Escape on whether to continue the level left running only puts the question away: the title takes input
// again and the level stays for the next Play, whose question Return answers yes.
TEST_F(cMenuTest, EscapeOnContinueKeepsTheLevelForTheNextPlay)
{
    ASSERT_TRUE(runMenu());
    confirmName(L"Keeper");
    harness.stepFrames(2);
    // With the intro seen, an Escape taken for a no would drop the save and head for the shop; the
    // checks on the save and on the module status below would both catch that.
    cPlayer::getInstance()->setComicsState(1);
    ASSERT_TRUE(cFileManager::getInstance()->create(cGame::getSaveFileName(), true) != nullptr);
    const auto press = [&](UInt _key)
    {
        // Two controls go in before a single frame: for Escape 257 and then 1, for Return 284 and
        // then 28.
        harness.control(_key + 256);
        harness.control(_key);
        harness.stepFrames(1);
    };
    cMainMenu* menu = cMainMenu::getInstance();
    cMainMenu::onClick(menu->getPlayButton());
    ASSERT_EQ(openPanels().size(), 1u);
    press(1); // Escape
    harness.stepFrames(20);
    EXPECT_TRUE(openPanels().empty()) << "Escape leaves the question standing";
    EXPECT_TRUE(cGame::isSaveGameExist()) << "Escape dropped the level left running";
    ASSERT_EQ(cMenuModule::getInstance()->getStatus(), MODULE_RUNNING) << "Escape left the title";
    // The same object as before the question, so the title was not left and built again in
    // between.
    ASSERT_EQ(cMainMenu::getInstance(), menu);
    EXPECT_TRUE(menu->isEnabled());

    cMainMenu::onClick(menu->getPlayButton());
    ASSERT_EQ(openPanels().size(), 1u) << "the next Play asks again";
    press(28); // Return
    // Unlike in the routing test the empty save stays in place here, so only the arrival in the
    // game module is checked.
    EXPECT_TRUE(stepUntil(cGameModule::getInstance(), MODULE_RUNNING)) << "Return does not continue the level";
}

TEST_F(cMenuTest, TheExitQuestionClosesOpenOptionsFirst)
{
    ASSERT_TRUE(runMenu());
    confirmName(L"Leaver");
    harness.stepFrames(2);
    cMainMenu::onClick(cMainMenu::getInstance()->getOptionsButton());
    harness.stepFrames(2);
    cOptions* options = cOptions::getInstance();
    ASSERT_TRUE(options->isShown() && options->isEnabled());
    EXPECT_FALSE(cMainMenu::getInstance()->isEnabled());

    cApplication::onAppFinish();
    // Checked with no frame in between: the options stop taking input in the same call that opens
    // the question, while their fading out is left to the frames below.
    EXPECT_FALSE(options->isEnabled());
    EXPECT_TRUE(cApplication::getInstance()->isExitPanelOpen());
    EXPECT_EQ(openPanels().size(), 1u);
    cApplication::onExitCancel(cApplication::getInstance()->getExitQuestion());
    harness.stepFrames(4);
    // Cancelling gives the input back to the title and not to the options, which stay closed.
    EXPECT_TRUE(cMainMenu::getInstance()->isEnabled());
    EXPECT_FALSE(options->isShown());
}
} // namespace
