// The menu's screens on the whole headless game: live volumes and what closing stores, the window that
// does not fit, the version text, the achievement panels by id and the more-games pages.
#include "engine/base/ErrorReport.h"
#include "engine/files/Settings.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/Button.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/NewProfile.h"
#include "engine/UI/Progress.h"
#include "engine/UI/ScrollBox.h"
#include "engine/UI/TextBox.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"
#include "src/Common/Player.h"
#include "src/Common/ScrollableList.h"
#include "src/MainMenu/Achivements.h"
#include "src/MainMenu/Credits.h"
#include "src/MainMenu/MainMenu.h"
#include "src/MainMenu/MoreGames.h"
#include "src/Common/Options.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/src/MainMenu/MenuFixture.h"

#include <fstream>
#include <iterator>

using namespace Engine;
using TestSupport::openPanels;

namespace
{
// Adds to the menu fixture a named player, the options dialog and a real slider drag. The derived
// fixtures below differ only in the sound setup they pass down.
class MenuScreens : public TestSupport::cMenuTest
{
protected:
    // The setup has to be chosen in the constructor, because the harness takes its options when it
    // is built. By default there is no sound at all.
    explicit MenuScreens(bool _sound = false, bool _deviceOpens = true) : cMenuTest(_sound, _deviceOpens) {}
    /// The menu running with a player named.
    void enterMenu()
    {
        ASSERT_TRUE(runMenu());
        cNewProfile::getInstance()->getNameEdit()->setText(L"Screens");
        cNewProfile::onOk(nullptr);
        harness.stepFrames(2);
        ASSERT_TRUE(cMainMenu::getInstance()->isEnabled());
    }
    Float stored(const char* _name)
    {
        // No test expects -1, so a property that is missing and leaves the value untouched fails
        // the comparison.
        Float value = -1.0f;
        cSettings::getInstance()->getPropertyT("Sound", _name, value);
        return value;
    }
    void openOptions()
    {
        cMainMenu::onClick(cMainMenu::getInstance()->getOptionsButton());
        harness.stepFrames(2);
        ASSERT_TRUE(cOptions::getInstance()->isShown());
    }
    /// The player's hand: presses the knob, drags it to the fraction of the track and lets go.
    void drag(cScrollBox* _slider, Float _fraction)
    {
        // The drag starts at the knob's present place, so it works from whatever volume the slider
        // shows.
        const Vector2 knob = _slider->getSlider()->getPosition();
        harness.setCursor(int(knob.x), int(knob.y));
        // Each change of cursor or button gets a frame of its own, so the engine sees a press on
        // the knob, a move while held and a release, and not just the end state.
        harness.stepFrames(1);
        harness.feed(520);
        harness.stepFrames(1);
        // Positions are centres, so the track starts half its width to the left: a track 200 wide
        // at 512 starts at 412, and the fraction 0.5 leads to 412 + 100 = 512.
        const Float left = _slider->getPosition().x - _slider->getSize().x / 2.0f;
        harness.setCursor(int(left + _slider->getSize().x * _fraction), int(knob.y));
        harness.stepFrames(1);
        harness.feed(512);
        harness.stepFrames(1);
    }
    void expectVolumesShown(Float _sound, Float _music)
    {
        // Slider and bar hold the volume separately, so both are compared for each of the two
        // volumes.
        const cOptions* options = cOptions::getInstance();
        EXPECT_FLOAT_EQ(options->getSoundSlider()->m_value, _sound);
        EXPECT_FLOAT_EQ(options->getSoundBar()->current, _sound);
        EXPECT_FLOAT_EQ(options->getMusicSlider()->m_value, _music);
        EXPECT_FLOAT_EQ(options->getMusicBar()->current, _music);
    }
    /// With a device or without one: the dialog shows the stored volumes, keeps what the player drags a
    /// slider to, and OK stores that while the volume left alone stays as it was stored.
    void checkTheSlidersKeepWhatThePlayerSets()
    {
        // Written before enterMenu() starts the engine, so that the game comes up with these
        // volumes. They differ from each other, which would reveal a mix-up of the two.
        harness.data("sys/settings.xml", R"(<settings><graphics width="1024" height="768" fullscreen="0"/>
            <Sound Sound="0.27" Music="0.6"/></settings>)");
        enterMenu();
        openOptions();
        expectVolumesShown(0.27f, 0.6f);
        cOptions* options = cOptions::getInstance();
        drag(options->getMusicSlider(), 0.5f);
        ASSERT_FLOAT_EQ(options->getMusicSlider()->m_value, 0.5f);
        // The place is taken from the dialog, and the click goes through the input like the
        // player's, not through the button handler.
        const Vector2 ok = options->getOkButton()->getPosition();
        harness.click(int(ok.x), int(ok.y));
        harness.stepFrames(5);
        ASSERT_FALSE(options->isShown());
        // The sound volume was not touched, so storing must give back 0.27 and not a default or a
        // value read from a silent mixer.
        EXPECT_FLOAT_EQ(stored("Sound"), 0.27f);
        EXPECT_FLOAT_EQ(stored("Music"), 0.5f);
        // Opening again proves that the dialog shows what was stored, the dragged volume included.
        openOptions();
        expectVolumesShown(0.27f, 0.5f);
    }
};

// Without a voice there is no music volume to read back, so closing must leave the stored 0.7 as
// it is instead of replacing it with a made-up value.
TEST_F(MenuScreens, ClosingStoresTheVolumesButNeverAMusicVolumeWithoutAMusicVoice)
{
    harness.data("sys/settings.xml", R"(<settings><graphics width="1024" height="768" fullscreen="0"/>
        <Sound Sound="0.9" Music="0.7"/></settings>)");
    enterMenu();
    ASSERT_EQ(g_musicVoice, nullptr); // the harness runs without sound
    cMainMenu::onClick(cMainMenu::getInstance()->getOptionsButton());
    harness.stepFrames(2);
    harness.control(eControl(1)); // Escape closes like OK
    harness.stepFrames(5);
    EXPECT_FALSE(cOptions::getInstance()->isShown());
    EXPECT_TRUE(cMainMenu::getInstance()->isEnabled());
    EXPECT_EQ(stored("Music"), 0.7f);
}

class MenuScreensWithSound : public MenuScreens
{
protected:
    // Sound on, with the fake device opening, so the mixer has a music voice.
    MenuScreensWithSound() : MenuScreens(true) {}
};

TEST_F(MenuScreensWithSound, SlidersChangeTheVolumesLiveAndEscapeStoresThemLikeOk)
{
    enterMenu();
    cSoundMixer* mixer = cSoundMixer::getInstance();
    ASSERT_NE(mixer, nullptr);
    // Both ways of closing run in one game, and each starts from the closed dialog that the round
    // before left.
    for (const bool byEscape : {true, false})
    {
        SCOPED_TRACE(byEscape ? "Escape" : "OK");
        cMainMenu::onClick(cMainMenu::getInstance()->getOptionsButton());
        harness.stepFrames(2);
        cOptions* options = cOptions::getInstance();
        // Each round has its own values, 0.25 and 0.125 for Escape, 0.5 and 0.25 for OK, so the
        // second cannot pass on what the first stored.
        const Float volume = byEscape ? 0.25f : 0.5f;
        cOptions::onScrollChange(options->getSoundSlider(), volume);
        EXPECT_EQ(mixer->getSoundVolume(), volume); // before any close
        cOptions::onScrollChange(options->getMusicSlider(), volume / 2.0f);
        if (byEscape)
            harness.control(eControl(1));
        else
            cOptions::onButtonClick(options->getOkButton());
        // One frame is enough for the volumes to be stored; the four further down let the dialog
        // finish closing before it is opened again.
        harness.stepFrames(1);
        EXPECT_EQ(stored("Sound"), volume);
        EXPECT_EQ(stored("Music"), volume / 2.0f);
        harness.stepFrames(4);
        // Shown again, it shows what the mixer has.
        mixer->setSoundVolume(0.75f);
        cMainMenu::onClick(cMainMenu::getInstance()->getOptionsButton());
        // No frame runs after the click, so the slider is set by the opening itself.
        EXPECT_EQ(options->getSoundSlider()->m_value, 0.75f);
        options->close();
        harness.stepFrames(4);
    }
}

TEST_F(MenuScreensWithSound, TheSlidersKeepWhatThePlayerSets)
{
    checkTheSlidersKeepWhatThePlayerSets();
    // Makes sure that the check ran with a real music voice; without one it would only repeat the
    // case below.
    EXPECT_NE(g_musicVoice, nullptr);
}

class MenuScreensWithoutADevice : public MenuScreens
{
protected:
    // Sound is asked for but the device does not open, which is a different state from the default
    // fixture, where sound is off.
    MenuScreensWithoutADevice() : MenuScreens(true, false) {}
};

TEST_F(MenuScreensWithoutADevice, TheSlidersKeepWhatThePlayerSets)
{
    checkTheSlidersKeepWhatThePlayerSets();
    // The mixer object exists but has no device behind it, so the volumes above were kept without
    // any real output.
    EXPECT_FALSE(cSoundMixer::getInstance()->isInitialized());
}

TEST_F(MenuScreens, AWindowThatDoesNotFitKeepsFullScreenBehindANotice)
{
    // The framed window of this size is higher than the fake desktop's work area: the game starts full screen.
    harness.data("sys/settings.xml", R"(<settings><graphics width="1280" height="1000" fullscreen="1"/></settings>)");
    enterMenu();
    ASSERT_TRUE(cGraphics::getInstance()->isFullscreen());
    cMainMenu::onClick(cMainMenu::getInstance()->getOptionsButton());
    harness.stepFrames(2);
    cOptions* options = cOptions::getInstance();
    EXPECT_TRUE(options->getFullscreenCheck()->getChecked());

    // The test does both halves of a click itself: it sets the box as the click would leave it and
    // then tells the handler.
    options->getFullscreenCheck()->setChecked(false);
    cOptions::onFullscreenChange(options->getFullscreenCheck(), false);
    // Starts as true, so the false expected below can only come from the settings.
    Bool setting = true;
    cSettings::getInstance()->getPropertyT("graphics", "fullscreen", setting);
    EXPECT_FALSE(setting);
    // Setting and box part here: the setting keeps the player's wish for a window, while the box
    // goes back to the mode the game is really in.
    EXPECT_TRUE(options->getFullscreenCheck()->getChecked());
    // The notice counts as the exit panel, so the application reports that panel open until the
    // notice is answered.
    EXPECT_TRUE(cApplication::getInstance()->isExitPanelOpen());
    const std::vector<cYesNo*> panels = openPanels();
    ASSERT_EQ(panels.size(), 1u);
    // The frames give a delayed change of mode the chance to happen, before the next line says
    // that none did.
    harness.stepFrames(2);
    EXPECT_TRUE(cGraphics::getInstance()->isFullscreen());

    cYesNo::onYes(panels.front()->getYesButton());
    EXPECT_FALSE(cApplication::getInstance()->isExitPanelOpen());
    harness.stepFrames(2);
    // Closing the notice returns the input to the options it was opened from, not to the title.
    EXPECT_TRUE(options->isEnabled());
}

TEST_F(MenuScreens, AltEnterFlipsTheOpenOptionsCheckBoxWithTheMode)
{
    enterMenu();
    cMainMenu::onClick(cMainMenu::getInstance()->getOptionsButton());
    harness.stepFrames(2);
    cOptions* options = cOptions::getInstance();
    ASSERT_TRUE(options->isShown());
    // The starting mode is read and not assumed; the loop flips away from it and back, so both
    // directions are covered.
    const Bool before = cGraphics::getInstance()->isFullscreen();
    EXPECT_EQ(options->getFullscreenCheck()->getChecked(), before);
    for (const Bool expected : {!before, before})
    {
        // Windows reports Enter pressed with Alt held as this message, so the key takes the same
        // way in as a real one.
        harness.post(Platform::WM_SYSKEYDOWN, Platform::VK_RETURN);
        harness.stepFrames(3);
        // Stops on a wrong mode, because the second flip would then start from the wrong side.
        ASSERT_EQ(cGraphics::getInstance()->isFullscreen(), expected);
        EXPECT_EQ(options->getFullscreenCheck()->getChecked(), expected);
    }
}

TEST_F(MenuScreens, TheCreditsShowTheVersionAndEscapeReturnsToTheMenu)
{
    enterMenu();
    cCredits* credits = cCredits::getInstance();
    const WString version = getFileVersion();
    // The version appears twice: for 1.2.3 the text is "v1.2.3 (1.2.3)".
    EXPECT_EQ(credits->getVersionText()->getText(), L"v" + version + L" (" + version + L")");

    cMainMenu::onClick(cMainMenu::getInstance()->getInfoButton());
    // The two screens change places inside the click, with no frame in between; the same holds for
    // the way back by Escape.
    EXPECT_TRUE(credits->isShown());
    EXPECT_FALSE(cMainMenu::getInstance()->isShown());
    harness.stepFrames(1);
    harness.control(eControl(1));
    EXPECT_FALSE(credits->isShown());
    EXPECT_TRUE(cMainMenu::getInstance()->isShown());
    EXPECT_TRUE(cMainMenu::getInstance()->isEnabled());
}

TEST_F(MenuScreens, EachAchievementPanelShowsItsOwnAchievement)
{
    enterMenu();
    cAchivements* screen = cAchivements::getInstance();
    cScrollableList* list = screen->getList();
    ASSERT_EQ(list->getItemsCount(), 4u); // id 2 has no element
    const eAchievement ids[] = {ACHIEVE_MATCH_X_ELEMENTS, ACHIEVE_X_COMBO_MATCH, ACHIEVE_MAKE_ALL_TOP_ELEMENTS_PER_LEVEL,
                                ACHIEVE_CRAZY_FROG};
    // The panels are matched by position, so the list has to keep the order of the elements and
    // close the gap at id 2: position 2 holds id 3.
    for (UInt i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<cAchivements::cAchivementPanel*>(list->getItem(i))->getId(), ids[i]);

    // Taken: id 2 (no panel) and id 3 (the panel at position 2).
    cPlayer::getInstance()->setAchieveTaked(2, true);
    cPlayer::getInstance()->setAchieveTaked(3, true);
    cMainMenu::onClick(cMainMenu::getInstance()->getAchievementsButton());
    EXPECT_TRUE(screen->isShown());
    // Frame 0 is a taken achievement, 1 an open one. Only position 2, with id 3, is taken. A
    // screen that used the position as the id would find 2 and 3 taken and give 1, 1, 0, 0.
    const UInt frames[] = {1, 1, 0, 1};
    for (UInt i = 0; i < 4; ++i)
    {
        auto* panel = static_cast<cAchivements::cAchivementPanel*>(list->getItem(i));
        EXPECT_EQ(panel->getAnimFrame(), frames[i]) << "position " << i;
        // The icon is seen only on a taken achievement.
        EXPECT_EQ(panel->getIcon()->isVisible(), frames[i] == 0);
    }
    harness.stepFrames(1);
    harness.control(eControl(1));
    EXPECT_FALSE(screen->isShown());
    EXPECT_TRUE(cMainMenu::getInstance()->isShown());
}

TEST_F(MenuScreens, MoreGamesLeafsByButtonsPagesAndDrag)
{
    enterMenu();
    cMoreGames* screen = cMoreGames::getInstance();
    cMainMenu::onClick(cMainMenu::getInstance()->getMoreGamesButton());
    harness.stepFrames(4);
    ASSERT_EQ(screen->getPageCount(), 3);
    // On the first page there is nothing to go back to; the last page hides the next button in the
    // same way.
    EXPECT_FALSE(screen->getPrevButton()->isVisible());
    EXPECT_TRUE(screen->getNextButton()->isVisible());
    EXPECT_EQ(screen->getRoll()->getPosition().x, 512.0f);
    // Only the pages that reach into the roll's rectangle are drawn: the one two pages on lies past the screen.
    EXPECT_TRUE(screen->getScreenshots()[0]->isShown());
    EXPECT_FALSE(screen->getScreenshots()[2]->isShown());

    cMoreGames::onRollButtonClick(screen->getMapButtons()[2]);
    // The button of the page on show is disabled, so it marks the place and cannot be chosen
    // again.
    EXPECT_FALSE(screen->getMapButtons()[2]->isEnabled());
    EXPECT_TRUE(screen->getMapButtons()[0]->isEnabled());
    EXPECT_FALSE(screen->getNextButton()->isVisible());
    EXPECT_TRUE(screen->getPageTexts()[2]->isVisible());
    EXPECT_FALSE(screen->getPageTexts()[0]->isVisible());
    harness.stepFrames(4);
    // Each page moves the roll left by its width of 400: page 2 puts it at 512 - 2 * 400 = -288.
    EXPECT_EQ(screen->getRoll()->getPosition().x, 512.0f - 800.0f);
    EXPECT_TRUE(screen->getScreenshots()[2]->isShown());
    EXPECT_FALSE(screen->getScreenshots()[0]->isShown());

    // A drag to the right by less than a page goes back one page; the screenshots take no clicks meanwhile.
    // The headless cursor moves without device motion: the test hands the mouse handler its calls.
    harness.setCursor(300, 340);
    harness.stepFrames(1);
    // A call with no movement makes the handler know the starting place before the drag begins
    // there.
    cMoreGames::onMouseMove(CONTROL_MOUSE_X, 0, screen);
    cMoreGames::startDrag(screen->getTouchSurface());
    harness.setCursor(380, 340);
    harness.stepFrames(1);
    // 80 is the way from 300 to 380, a fifth of the page width, and still enough to leaf.
    cMoreGames::onMouseMove(CONTROL_MOUSE_X, 80, screen);
    EXPECT_FALSE(screen->getScreenshots()[0]->isEnabled());
    cMoreGames::endDrag(screen);
    // The page changes on release, while the roll needs the frames below to slide to 512 - 400 =
    // 112.
    EXPECT_EQ(screen->getCurrentPage(), 1);
    harness.stepFrames(4);
    EXPECT_EQ(screen->getRoll()->getPosition().x, 512.0f - 400.0f);
    EXPECT_TRUE(screen->getScreenshots()[0]->isEnabled());

    // A press without movement keeps the page.
    cMoreGames::startDrag(screen->getTouchSurface());
    cMoreGames::endDrag(screen);
    EXPECT_EQ(screen->getCurrentPage(), 1);
}

// A layout whose roll has no width stacks its pages in one place: a drag leafs one page its way.
TEST_F(MenuScreens, MoreGamesWithARollOfNoWidthLeafsOnePageByTheDragsDirection)
{
    // The fixture has written this layout already, so it is read back and only the width of the
    // roll is changed.
    std::ifstream in(harness.dataFolder() / "MainMenu/MoreGames.xml");
    std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string roll = R"(<DragableRoll position="512,340" size="400,300")";
    // If the text were not found, replace() would throw; the check gives a clear failure instead.
    ASSERT_NE(layout.find(roll), std::string::npos);
    layout.replace(layout.find(roll), roll.size(), R"(<DragableRoll position="512,340" size="0,300")");
    harness.data("MainMenu/MoreGames.xml", layout);
    enterMenu();
    cMoreGames* screen = cMoreGames::getInstance();
    cMainMenu::onClick(cMainMenu::getInstance()->getMoreGamesButton());
    harness.stepFrames(4);
    // Starts on the middle of the three pages, so there is a page to reach in both directions.
    cMoreGames::onRollButtonClick(screen->getMapButtons()[1]);
    harness.stepFrames(4);
    ASSERT_EQ(screen->getCurrentPage(), 1);

    const auto drag = [&](int _from, int _to)
    {
        harness.setCursor(_from, 340);
        harness.stepFrames(1);
        cMoreGames::onMouseMove(CONTROL_MOUSE_X, 0, screen);
        cMoreGames::startDrag(screen->getTouchSurface());
        harness.setCursor(_to, 340);
        harness.stepFrames(1);
        // The sign carries the direction: 380 to 300 gives -80 and the next page, 300 to 380 gives
        // 80 and the page before.
        cMoreGames::onMouseMove(CONTROL_MOUSE_X, _to - _from, screen);
        cMoreGames::endDrag(screen);
        harness.stepFrames(4);
    };
    drag(380, 300); // to the left: the next page
    EXPECT_EQ(screen->getCurrentPage(), 2);
    // With a width of 0 the roll stays at 512 on each page, so the page number is the only sign
    // that it leafed.
    EXPECT_EQ(screen->getRoll()->getPosition().x, 512.0f);
    drag(300, 380);
    EXPECT_EQ(screen->getCurrentPage(), 1);
    drag(300, 380);
    drag(300, 380); // past the first page it stays there
    EXPECT_EQ(screen->getCurrentPage(), 0);
}

// The sample screen's rows on screen show their description: its lines are built, shown, under the title
// and inside the row.
TEST_F(MenuScreens, SampleAchievementRowsShowTheirDescriptionUnderTheTitle)
{
    // Done before the engine starts, so the game loads the sample layouts, fonts and achievements
    // in place of the small ones.
    TestSupport::copySampleData(harness, {"MainMenu", "fonts", "UI/Art", "Achivments"});
    enterMenu();
    cMainMenu::onClick(cMainMenu::getInstance()->getAchievementsButton());
    harness.stepFrames(2);
    cScrollableList* list = cAchivements::getInstance()->getList();
    UInt checked = 0;
    for (UInt i = 0; i < list->getItemsCount(); ++i)
    {
        auto* panel = static_cast<cAchivements::cAchivementPanel*>(list->getItem(i));
        // Rows outside the visible part of the list are not drawn, so nothing is expected of their
        // lines.
        if (!panel->isShown())
            continue;
        SCOPED_TRACE(i);
        ++checked;
        const std::vector<cTextLine*>& lines = panel->getDescription()->getLines();
        // Has to stop the test here, as front() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        // The first line holds the whole text, so the description fits the row's width without a
        // break.
        EXPECT_EQ(lines.front()->getText(), panel->getDescription()->getText());
        for (const cTextLine* line : lines)
        {
            EXPECT_TRUE(line->isShown());
            // y grows downwards, so a greater y means below the title.
            EXPECT_GT(line->getPosition().y, panel->getTitle()->getPosition().y);
            // The row's position is its centre, so its lower edge is half its height further down:
            // a row 80 high at 300 ends at 340.
            EXPECT_LT(line->getPosition().y, panel->getPosition().y + panel->getSize().y / 2.0f);
        }
    }
    // Without this the test would also pass on an empty list or with every row hidden.
    EXPECT_GE(checked, 4u);
}

} // namespace
