// The tip catalogue, its windows and the video tutorial on the whole headless game: what refuses a
// tip, what learns one, the item form's checks, where the arrow and the text box go, the block-close
// time, a followed item that goes, and the video's loop.
#include "src/Tutorial/Tutorials.h"

#include "engine/input/Input.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Picture.h"
#include "engine/UI/TextButton.h"
#include "src/Common/AchievementManager.h"
#include "src/Common/AchievementPopup.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/BuyStepsPanel.h"
#include "src/MainMenu/MenuModule.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Tutorial/BlockingTip.h"
#include "src/Tutorial/TipBoard.h"
#include "src/Tutorial/VideoTutorial.h"
#include "platform/d3d8/recording/RecordingDevice.h"
#include "tests/unit/src/Common/SyslogLines.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

using namespace Engine;
using TestSupport::cEngineHarness;

namespace
{
const eControl ESCAPE_PRESSED = eControl(CONTROL_KEY_PRESSED + 1), ESCAPE_RELEASED = eControl(1);

/// The game on a 1024 x 768 screen (centre (512, 384)) with a player; eighth-second frames.
class TutorialsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::writeGameData(harness);
        TestSupport::allowFramesOf(harness, 0.125f);
        harness.data("sys/settings.xml", R"(<settings><graphics width="1024" height="768"/></settings>)");
    }
    void start()
    {
        TestSupport::startGame(harness);
        new cPlayer(L"Learner");
        tutorials = cTutorials::getInstance();
        // Leaving a screen takes its tip away: the tips are tried on the menu, once it runs.
        const cModule* menu = cMenuModule::getInstance();
        for (int frame = 0; frame < 400 && !(menu && menu->getStatus() >= MODULE_RUNNING); ++frame)
            harness.stepFrames(1);
        ASSERT_TRUE(menu && menu->getStatus() >= MODULE_RUNNING);
        ASSERT_EQ(UI::getCoveringOverlay(nullptr), nullptr) << "a question stands on the menu";
    }
    /// The general form at _target with no frame, in window kind _kind.
    bool show(eTip _tip, bool _force = false, Vector2 _target = Vector2(-1.0f, -1.0f), Int _kind = 1)
    {
        cRect none;
        return tutorials->tryShowTip(_target, none, _tip, nullptr, _force, _kind, nullptr);
    }
    cBlockingTip* window(Int _kind) const { return static_cast<cBlockingTip*>(tutorials->getWindow(_kind)); }
    /// An idle item standing at _position, shown and enabled.
    static cItem* item(Vector2 _position)
    {
        auto* result = new cItem(nullptr);
        result->setPosition(_position);
        result->show();
        result->enable();
        return result;
    }

    cEngineHarness harness{TestSupport::gameOptions(125)};
    cTutorials* tutorials = nullptr;
};

TEST_F(TutorialsTest, ATipIsRefusedWhileAnotherShowsThePauseRunsOrThePopupIsUpUnlessForced)
{
    struct sCase
    {
        const char* name;
        std::function<void(cTutorials&)> block;
    };
    const sCase cases[] = {
        {"a window current", [this](cTutorials&) { ASSERT_TRUE(show(Tip_SHOP_FIRST_ENTER)); }},
        {"the pause running", [this](cTutorials& _tips) { ASSERT_TRUE(show(Tip_SHOP_FIRST_ENTER)); _tips.clear(); }},
        {"the popup up", [](cTutorials&) { cAchievementManager::getInstance()->getPopup()->show(ACHIEVE_CRAZY_FROG); }},
    };
    start();
    ASSERT_LE(tutorials->getPauseCountdown(), 0.0f); // right after start-up a tip may show at once
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.block(*tutorials);
        EXPECT_FALSE(show(Tip_TIME_BAR, false, Vector2(600.0f, 100.0f), 0));
        EXPECT_NE(tutorials->getCurrentTip(), Tip_TIME_BAR);
        EXPECT_TRUE(show(Tip_TIME_BAR, true, Vector2(600.0f, 100.0f), 0)); // forced: shown, or moved over
        EXPECT_EQ(tutorials->getCurrentTip(), Tip_TIME_BAR);
        EXPECT_EQ(tutorials->getCurrentWindow(), window(0));
        // Back to nothing: no window, pause over, popup gone.
        tutorials->hideTip(tutorials->getCurrentWindow());
        cAchievementManager::getInstance()->hideAchievements();
        harness.stepFrames(30);
    }
    EXPECT_FALSE(tutorials->canShowTip(Tip_TIME_BAR) && tutorials->isTipShowing());
}

/// A board whose dark cells the test sets.
struct cDarkBoard : cBoard
{
    Bool dark = true;
    Bool isDarkCells() const override { return dark; }
};

TEST_F(TutorialsTest, DarkCellsRefuseEvenAForcedTipAndTheBuyStepsPanelRefusesOnlyWhileOnScreen)
{
    TestSupport::writeLevelLayouts(harness);
    start();
    {
        cDarkBoard board;
        EXPECT_FALSE(show(Tip_TIME_BAR, true, Vector2(600.0f, 100.0f), 0));
        EXPECT_FALSE(tutorials->isTipShowing());
        board.dark = false;
        EXPECT_TRUE(show(Tip_TIME_BAR, false, Vector2(600.0f, 100.0f), 0));
        tutorials->hideTip(tutorials->getCurrentWindow());
    }

    cView screen(nullptr);
    auto* panel = new cBuyStepsPanel(nullptr);
    panel->setParent(&screen);
    panel->show();
    screen.hide();
    EXPECT_TRUE(tutorials->canShowTip(Tip_PROGRESS_BAR)) << "the panel is off screen with its parent";
    screen.show();
    EXPECT_FALSE(tutorials->canShowTip(Tip_PROGRESS_BAR));
    panel->setParent(nullptr);
    delete panel;
}

TEST_F(TutorialsTest, AnAchievementWaitsForTheTipToClose)
{
    TestSupport::writeAchievementData(harness, 3);
    start();
    ASSERT_TRUE(show(Tip_SHOP_FIRST_ENTER));
    cPlayer::getInstance()->setMaxMatchLength(3);
    harness.stepFrames(3);
    cAchievementManager* achievements = cAchievementManager::getInstance();
    EXPECT_FALSE(achievements->isAchievementOpened(ACHIEVE_MATCH_X_ELEMENTS));
    tutorials->clear();
    harness.stepFrames(1);
    EXPECT_TRUE(achievements->isAchievementOpened(ACHIEVE_MATCH_X_ELEMENTS));
    EXPECT_TRUE(achievements->isPopupVisible());
}

// The game taking a tip away (a clear, a hide) teaches nothing; the player's own close does, in the profile.
TEST_F(TutorialsTest, ATipTakenAwayIsNotLearnedTheCloseOfThePlayerLearnsItAndClearRestartsThePause)
{
    start();
    ASSERT_TRUE(show(Tip_TIME_BAR));
    EXPECT_FALSE(tutorials->canShowTip(Tip_PROGRESS_BAR)); // a window is current
    tutorials->clear();
    EXPECT_FALSE(tutorials->isTipCompleted(Tip_TIME_BAR));
    EXPECT_FALSE(cPlayer::getInstance()->getTutorialShowed(Tip_TIME_BAR));
    EXPECT_EQ(tutorials->getPauseCountdown(), 3.0f);
    EXPECT_EQ(tutorials->getCurrentTip(), Tip_NONE);
    EXPECT_EQ(tutorials->getCurrentWindow(), nullptr);
    EXPECT_TRUE(show(Tip_TIME_BAR, true)); // a forced caller may show a learned tip again
    // Without a window, clear changes nothing: the pause keeps running down.
    tutorials->hideTip(tutorials->getCurrentWindow());
    harness.stepFrames(2);
    tutorials->clear();
    EXPECT_LT(tutorials->getPauseCountdown(), 3.0f);
    EXPECT_FALSE(tutorials->isTipCompleted(Tip_TIME_BAR)) << "hidden by the game";

    harness.stepFrames(30);
    ASSERT_TRUE(show(Tip_TIME_BAR));
    harness.stepFrames(4);
    harness.control(ESCAPE_PRESSED);
    harness.control(ESCAPE_RELEASED);
    harness.stepFrames(10);
    EXPECT_EQ(tutorials->getCurrentWindow(), nullptr);
    EXPECT_TRUE(tutorials->isTipCompleted(Tip_TIME_BAR));
    EXPECT_TRUE(cPlayer::getInstance()->getTutorialShowed(Tip_TIME_BAR));
    EXPECT_FALSE(tutorials->canShowTip(Tip_TIME_BAR));
}

// A question or panel over the tip's screen puts the tip aside, unread and deaf, whether it came before the tip
// was asked for or after; the tip comes back once it goes. The panel the tip was asked over does not cover it.
TEST_F(TutorialsTest, ATipWaitsUnreadUnderAQuestionOrPanelAndComesBackOnceItGoes)
{
    start();
    const auto shownLines = [] { return TestSupport::syslogLinesWith("Tip Tip_TIME_BAR shown").size(); };
    cPicture question;
    question.setDeep(1000);
    question.setOverlay(cView::eOverlay::Blocking);
    const struct
    {
        const char* name;
        bool before; // the question stands when the tip is asked for
    } orders[] = {{"a question over a tip", false}, {"a tip asked for under a question", true}};
    for (const auto& order : orders)
    {
        SCOPED_TRACE(order.name);
        const std::size_t shownBefore = shownLines();
        if (order.before)
            question.show();
        ASSERT_TRUE(show(Tip_TIME_BAR, true));
        harness.stepFrames(4);
        if (!order.before)
        {
            EXPECT_TRUE(window(1)->isShown());
            question.show();
            harness.stepFrames(1);
        }
        EXPECT_FALSE(window(1)->isShown());
        EXPECT_TRUE(tutorials->isTipAside());
        EXPECT_EQ(tutorials->getCurrentTip(), Tip_TIME_BAR);
        EXPECT_FALSE(tutorials->canShowTip(Tip_PROGRESS_BAR)) << "one tip at a time, the one aside too";
        // The question is answered with the keys and the pointer: none of it reaches the tip.
        harness.control(ESCAPE_PRESSED);
        harness.control(ESCAPE_RELEASED);
        harness.setCursor(50, 50);
        harness.control(CONTROL_MOUSE_PRESSED);
        harness.control(CONTROL_MOUSE_RELEASED);
        harness.stepFrames(20);
        EXPECT_FALSE(tutorials->isTipCompleted(Tip_TIME_BAR));
        EXPECT_EQ(shownLines(), shownBefore + (order.before ? 0 : 1));
        question.hide();
        harness.stepFrames(4);
        EXPECT_TRUE(window(1)->isShown());
        EXPECT_FALSE(tutorials->isTipAside());
        EXPECT_EQ(tutorials->getCurrentTip(), Tip_TIME_BAR);
        EXPECT_EQ(shownLines(), shownBefore + (order.before ? 1 : 2)) << "the log says when the player sees it";
        tutorials->clear();
        harness.stepFrames(30);
    }

    // The scroll's own tip over the scroll.
    question.show();
    cRect none;
    Vector2 noTarget(-1.0f, -1.0f);
    auto* inside = new cView(&question);
    ASSERT_TRUE(tutorials->tryShowTip(noTarget, none, Tip_UPGRADE_LOCKED, inside, true, 1, nullptr));
    harness.stepFrames(2);
    EXPECT_TRUE(window(1)->isShown());
    EXPECT_FALSE(tutorials->isTipAside());
    tutorials->clear();
    question.hide();
}

int s_escapes = 0;
void countEscape(cView*)
{
    ++s_escapes;
}

// A standing tip takes the keys and the pointer: a press or Escape beside it closes it and reaches nothing
// beneath; a press on what it points at reaches that, and closes it too. Either close is the player's: learned.
TEST_F(TutorialsTest, APressOrKeyBesideATipOnlyClosesItAndAPressOnWhatItPointsAtGoesThrough)
{
    start();
    static int beside, pointed;
    beside = pointed = s_escapes = 0;
    int& escapes = s_escapes;
    cView screen(nullptr);
    screen.show();
    screen.enable();
    cInput::getInstance()->bind(ESCAPE_RELEASED, &countEscape, &screen);
    const auto button = [](Vector2 _at, fViewCallback _onClick)
    {
        auto* made = new cButtonPrototype(nullptr);
        made->setPosition(_at);
        made->setSize(Vector2(80.0f, 80.0f));
        made->setOnClick(_onClick);
        made->show();
        made->enable();
        return made;
    };
    cButtonPrototype* away = button(Vector2(100.0f, 600.0f), [](cView*) { ++beside; });
    cButtonPrototype* target = button(Vector2(600.0f, 200.0f), [](cView*) { ++pointed; });
    const auto clickAt = [this](Vector2 _at)
    {
        harness.setCursor(static_cast<int>(_at.x), static_cast<int>(_at.y));
        harness.stepFrames(1);
        harness.control(CONTROL_MOUSE_PRESSED);
        harness.control(CONTROL_MOUSE_RELEASED);
        harness.stepFrames(10);
    };

    ASSERT_TRUE(show(Tip_TIME_BAR, true, Vector2(600.0f, 200.0f), 0));
    harness.stepFrames(4);
    harness.control(ESCAPE_PRESSED);
    harness.control(ESCAPE_RELEASED);
    harness.stepFrames(10);
    EXPECT_EQ(escapes, 0) << "Escape with a tip up reached the screen beneath";
    EXPECT_EQ(tutorials->getCurrentWindow(), nullptr);
    EXPECT_TRUE(tutorials->isTipCompleted(Tip_TIME_BAR));

    harness.stepFrames(30);
    ASSERT_TRUE(show(Tip_PROGRESS_BAR, true, Vector2(600.0f, 200.0f), 0));
    harness.stepFrames(4);
    clickAt(away->getPosition());
    EXPECT_EQ(beside, 0) << "a click beside the tip acted beneath it";
    EXPECT_EQ(tutorials->getCurrentWindow(), nullptr);
    EXPECT_TRUE(tutorials->isTipCompleted(Tip_PROGRESS_BAR));

    harness.stepFrames(30);
    ASSERT_TRUE(show(Tip_CRYSTAL_SLOT, true, Vector2(600.0f, 200.0f), 0));
    harness.stepFrames(4);
    clickAt(target->getPosition());
    EXPECT_EQ(pointed, 1) << "a click on what the tip points at";
    EXPECT_EQ(tutorials->getCurrentWindow(), nullptr);
    EXPECT_TRUE(tutorials->isTipCompleted(Tip_CRYSTAL_SLOT));

    // With the tip gone, everything takes input again.
    clickAt(away->getPosition());
    harness.control(ESCAPE_PRESSED);
    harness.control(ESCAPE_RELEASED);
    harness.stepFrames(1);
    EXPECT_EQ(beside, 1);
    EXPECT_EQ(escapes, 1);
    cInput::getInstance()->unbind(ESCAPE_RELEASED, {&countEscape, &screen});
    delete away;
    delete target;
}

TEST_F(TutorialsTest, ATipWithoutAutocompleteIsNeverLearnedByClosingButCompleteStillLearnsIt)
{
    TestSupport::writeTutorialData(harness, R"(NoAutocomplete="1")");
    start();
    ASSERT_TRUE(show(Tip_TIME_BAR));
    tutorials->clear();
    EXPECT_FALSE(tutorials->isTipCompleted(Tip_TIME_BAR));
    tutorials->complete(Tip_TIME_BAR);
    EXPECT_TRUE(tutorials->isTipCompleted(Tip_TIME_BAR));
    EXPECT_TRUE(cPlayer::getInstance()->getTutorialShowed(Tip_TIME_BAR));
}

TEST_F(TutorialsTest, AnotherPlayerBringsItsOwnLearnedTips)
{
    start();
    tutorials->complete(Tip_ROUND_START);
    delete cPlayer::getInstance();
    new cPlayer(L"Newcomer");
    EXPECT_FALSE(tutorials->isTipCompleted(Tip_ROUND_START));
    delete cPlayer::getInstance();
    new cPlayer(L"Learner");
    EXPECT_TRUE(tutorials->isTipCompleted(Tip_ROUND_START));
}

TEST_F(TutorialsTest, TheItemFormPointsAtOneItemAtATime)
{
    start();
    cItem* first = item(Vector2(600.0f, 200.0f));
    cItem* second = item(Vector2(700.0f, 200.0f));
    Vector2 at(-1.0f, -1.0f);
    Bool force = false;
    ASSERT_TRUE(tutorials->tryShowTip(Tip_POSSIBLE_MOVE, first, at, force));
    EXPECT_EQ(tutorials->getTipItem(), first);
    EXPECT_EQ(window(0)->getTargetPosition(), Vector2(600.0f, 200.0f)); // at the item itself
    // The same tip for another item while it follows the first: refused.
    EXPECT_FALSE(tutorials->tryShowTip(Tip_POSSIBLE_MOVE, second, at, force));
    EXPECT_EQ(tutorials->getTipItem(), first);
    // No item: refused.
    EXPECT_FALSE(tutorials->tryShowTip(Tip_LIANS_ELEMENT, nullptr, at, force));
    // Once hidden, the item checks need a window: the tip may point at another item.
    tutorials->hideTip(Tip_POSSIBLE_MOVE);
    EXPECT_EQ(tutorials->getCurrentWindow(), nullptr);
    EXPECT_TRUE(tutorials->tryShowTip(Tip_POSSIBLE_MOVE, second, at, force));
    EXPECT_EQ(tutorials->getTipItem(), second);
    tutorials->setTipItem(nullptr); // as a released item does
    EXPECT_EQ(tutorials->getTipItem(), nullptr);
    delete first;
    delete second;
}

TEST_F(TutorialsTest, AFollowedItemThatGoesClosesTheTipWithoutLearningIt)
{
    start();
    cItem* followed = item(Vector2(600.0f, 200.0f));
    Vector2 at(-1.0f, -1.0f);
    Bool force = false;
    ASSERT_TRUE(tutorials->tryShowTip(Tip_LIANS_ELEMENT, followed, at, force));
    harness.stepFrames(30); // past the pause: a tip closed by the player now would be learned
    ASSERT_TRUE(window(0)->isShown());
    followed->setMatched(true);
    harness.stepFrames(1);
    EXPECT_FALSE(window(0)->isShown());
    EXPECT_EQ(tutorials->getCurrentWindow(), nullptr);
    harness.stepFrames(10);
    EXPECT_FALSE(tutorials->isTipCompleted(Tip_LIANS_ELEMENT));
    EXPECT_TRUE(tutorials->canShowTip(Tip_LIANS_ELEMENT));
    delete followed;
}

TEST_F(TutorialsTest, TheArrowLeansTowardsTheScreenCentreInEachQuadrant)
{
    start();
    ASSERT_EQ(tutorials->getScreenCentre(), Vector2(512.0f, 384.0f));
    cBlockingTip* tip = window(1);
    const struct
    {
        Vector2 target;
        float angle;
    } rows[] = {{{700, 100}, 45}, {{300, 100}, 135}, {{700, 600}, -45}, {{300, 600}, -135}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.angle);
        tip->setTargetPosition(row.target, 45.0f);
        EXPECT_FLOAT_EQ(tip->getArrowAngle(), row.angle);
        EXPECT_FLOAT_EQ(tip->getSelectArrow()->getAngle(), row.angle); // its picture points right
        const float r = row.angle * 3.14159265f / 180.0f;
        EXPECT_NEAR(tip->getArrowBase().x, row.target.x - 60.0f * std::cos(r), 1e-3f);
        EXPECT_NEAR(tip->getArrowBase().y, row.target.y + 60.0f * std::sin(r), 1e-3f);
    }
}

TEST_F(TutorialsTest, TheTextBoxGoesBesideTheTargetOrItsFrame)
{
    start();
    cBlockingTip* tip = window(0); // a 200 x 100 box, frame arrows in the layout
    const float c45 = std::cos(3.14159265f / 4.0f);
    const struct
    {
        const char* name;
        Vector2 target;
        cRect rect;
        Vector2 box;
    } rows[] = {
        {"no target: the centre", {-1, -1}, {}, {512, 384}},
        {"no frame: along the arrow", {700, 300}, {}, {700 - c45 * 160, 300 + c45 * 110}},
        {"on the frame's middle: along the arrow", {700, 300}, {680, 280, 720, 320}, {700 - c45 * 160, 300 + c45 * 110}},
        {"far from the frame: halfway", {100, 100}, {480, 380, 520, 420}, {300, 250}},
        {"near the frame: beyond it", {400, 300}, {430, 330, 470, 370}, {450 + 120 * c45, 350 + 120 * c45}},
        {"near the frame at the edge: towards the centre", {60, 60}, {80, 80, 120, 120}, {220, 100}},
        // On the centre line "towards the centre" has no side: still straight across, never on a diagonal
        // that takes the box (and its button) off the screen's foot.
        {"near a frame below the centre line: across", {512, 500}, {492, 572, 532, 612}, {632, 592}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        tip->setTargetPosition(row.target, 45.0f);
        tip->setTipRect(row.rect);
        tip->update();
        EXPECT_NEAR(tip->getTextGround()->getPosition().x, row.box.x, 1e-2f);
        EXPECT_NEAR(tip->getTextGround()->getPosition().y, row.box.y, 1e-2f);
    }
    // The empty frame hides its arrows; pointing into the frame's middle hides the pointing arrow.
    tip->setShowArrow(true);
    tip->setTargetPosition(Vector2(700, 300), 45.0f);
    tip->setTipRect(cRect());
    EXPECT_FALSE(tip->getRectArrow(0)->isVisible());
    EXPECT_TRUE(tip->isArrowShown());
    tip->setTipRect(cRect(680, 280, 720, 320));
    EXPECT_TRUE(tip->getRectArrow(0)->isVisible());
    EXPECT_FALSE(tip->isArrowShown());
    ASSERT_NE(tip->getSelectRect(), nullptr);
    EXPECT_EQ(tip->getSelectRect()->getSize(), Vector2(40, 40));
    EXPECT_EQ(tip->getSelectRect()->getPosition(), Vector2(700, 300));
}

TEST_F(TutorialsTest, EscapeAndPressesWaitForTheBlockCloseTimeButTheButtonDoesNot)
{
    TestSupport::writeTutorialData(harness, R"(BlockCloseTimer="1")");
    start();
    ASSERT_TRUE(show(Tip_SHOP_FIRST_ENTER));
    harness.stepFrames(2);
    harness.control(ESCAPE_PRESSED);
    harness.control(ESCAPE_RELEASED);
    harness.setCursor(50, 50);
    harness.control(CONTROL_MOUSE_PRESSED);
    harness.control(CONTROL_MOUSE_RELEASED);
    harness.stepFrames(1);
    EXPECT_TRUE(window(1)->isShown());
    EXPECT_FALSE(window(1)->isCloseRequested());
    harness.stepFrames(8); // past the second
    harness.control(ESCAPE_PRESSED);
    harness.control(ESCAPE_RELEASED);
    harness.stepFrames(1);
    EXPECT_EQ(tutorials->getCurrentTip(), Tip_NONE); // closed by itself: the catalogue lets it fade
    harness.stepFrames(10);
    EXPECT_EQ(tutorials->getCurrentWindow(), nullptr);

    // A tip that does not close by itself shows its button, which works at once.
    tutorials->clear();
    harness.stepFrames(30);
    ASSERT_TRUE(show(Tip_UPGRADE_LOCKED, true));
    cBlockingTip* tip = window(1);
    tip->setAutoclose(false);
    EXPECT_TRUE(tip->getOkButton()->isVisible());
    cBlockingTip::onButtonClick(tip->getOkButton());
    EXPECT_EQ(tutorials->getCurrentTip(), Tip_NONE);
}

// The press that opens the game's menu also reaches the tip, which asks to close, and the menu clears the tip in
// the same dispatch. The next player's first tip stays until that player presses, and each close is learned once.
TEST_F(TutorialsTest, TheNextTipStaysUntilItsOwnPressAfterATipClearedByTheClickThatClosedItAndEachIsLearnedOnce)
{
    TestSupport::writeTutorialData(harness, R"(BlockCloseTimer="0.5")");
    start();
    const auto learned = [](const char* _tip)
    { return TestSupport::syslogLinesWith(std::string("Tip ") + _tip + " learned").size(); };
    const std::size_t progressBefore = learned("Tip_PROGRESS_BAR"), roundBefore = learned("Tip_ROUND_START");
    ASSERT_TRUE(show(Tip_PROGRESS_BAR, false, Vector2(300.0f, 200.0f), 0));
    harness.stepFrames(8); // past the block-close time
    harness.setCursor(50, 50);
    harness.control(CONTROL_MOUSE_PRESSED);
    ASSERT_TRUE(window(0)->isCloseRequested());
    tutorials->clear();
    harness.control(CONTROL_MOUSE_RELEASED);
    EXPECT_TRUE(tutorials->isTipCompleted(Tip_PROGRESS_BAR));
    EXPECT_EQ(learned("Tip_PROGRESS_BAR"), progressBefore + 1);

    delete cPlayer::getInstance();
    new cPlayer(L"Newcomer");
    harness.stepFrames(30); // past the pause after the clear
    ASSERT_TRUE(show(Tip_ROUND_START, false, Vector2(300.0f, 200.0f), 0));
    harness.stepFrames(40); // five seconds with no input
    EXPECT_TRUE(window(0)->isShown());
    EXPECT_EQ(tutorials->getCurrentTip(), Tip_ROUND_START);
    EXPECT_FALSE(tutorials->isTipCompleted(Tip_ROUND_START));
    EXPECT_EQ(learned("Tip_ROUND_START"), roundBefore);

    harness.control(CONTROL_MOUSE_PRESSED);
    harness.control(CONTROL_MOUSE_RELEASED);
    harness.stepFrames(10); // closed, faded and forgotten
    EXPECT_FALSE(window(0)->isShown());
    EXPECT_EQ(tutorials->getCurrentWindow(), nullptr);
    EXPECT_TRUE(tutorials->isTipCompleted(Tip_ROUND_START));
    EXPECT_EQ(learned("Tip_ROUND_START"), roundBefore + 1);
}

TEST_F(TutorialsTest, AMissingTipOrTipListIsRefusedByName)
{
    harness.data("Tutorial/Broken.xml", "<Tutorial><Tips><Tip_Some/></Tips></Tutorial>");
    harness.data("Tutorial/Empty.xml", "<Tutorial/>");
    start();
    const struct
    {
        const char* file;
        const char* text;
    } rows[] = {{"Tutorial/Broken.xml", "Tip is not found.Tip_ROUND_START"}, {"Tutorial/Empty.xml", "Tip strings are not found."}};
    for (const auto& row : rows)
    {
        try
        {
            tutorials->loadXML(cResourceManager::getInstance()->getXML(row.file));
            ADD_FAILURE() << row.file;
        }
        catch (const cString& _error)
        {
            EXPECT_NE(_error.find(row.text), std::string::npos) << _error;
            EXPECT_NE(_error.find("Tutorial/Tutorial.xml"), std::string::npos) << _error;
        }
    }
}

// The game's own tips and tip windows load whole.
TEST(SampleTutorial, TheTipsAndBothWindowsLoad)
{
    cEngineHarness harness;
    TestSupport::copySampleData(harness, {"Tutorial", "fonts", "UI/Art", "MainMenu/Art", "Sounds"});
    harness.start();
    try
    {
        auto* tutorials = new cTutorials(nullptr);
        EXPECT_TRUE(tutorials->isTipCompleted(Tip_Some)); // switched off in the data
        EXPECT_FALSE(tutorials->getTipInfo(Tip_ROUND_START).Text.empty());
        EXPECT_FALSE(tutorials->getTipInfo(Tip_POSSIBLE_MOVE).ShowButton);
        // A key or a click beside any tip of the game closes it.
        for (UInt tip = 0; tip < TIPS_COUNT; ++tip)
            EXPECT_TRUE(tutorials->getTipInfo(static_cast<eTip>(tip)).AutoClose) << tipIds[tip];
        delete tutorials;
    }
    catch (const cString& _error)
    {
        FAIL() << _error;
    }
}

/// The game's own tip windows on a 1024 x 768 screen, drawn by the recording device.
class SampleTips : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::copySampleData(harness, {"Tutorial", "fonts", "UI/Art", "MainMenu/Art", "Sounds"});
        harness.data("sys/settings.xml", R"(<settings><graphics width="1024" height="768"/></settings>)");
        harness.start();
        tutorials = new cTutorials(nullptr);
    }
    void TearDown() override { delete tutorials; }
    /// The visible corners of every triangle the next drawn frame draws, in window pixels, once _seconds have passed.
    std::vector<Vector2> drawnAfter(float _seconds)
    {
        harness.stepFrames(static_cast<unsigned>(_seconds / 0.016f));
        harness.device().clearRecord();
        for (int i = 0; i < 60 && harness.device().draws().empty(); ++i)
            harness.stepFrames(1);
        std::vector<Vector2> corners;
        for (const Platform::sRecordedDraw& draw : harness.device().draws())
            if (draw.stride == 24) // position, colour, texture coordinates; triangles of some area only
                for (Platform::UINT k = 0; k + 3 <= draw.elementCount(); k += 3)
                {
                    Vector2 at[3];
                    for (Platform::UINT v = 0; v < 3; ++v)
                        at[v] = Vector2(draw.read<float>(k + v, 0) + 0.5f, draw.read<float>(k + v, 4) + 0.5f);
                    const float area = (at[1].x - at[0].x) * (at[2].y - at[0].y) - (at[2].x - at[0].x) * (at[1].y - at[0].y);
                    if (area != 0.0f && draw.read<std::uint32_t>(k, 12) >> 24 != 0)
                        corners.insert(corners.end(), at, at + 3);
                }
        return corners;
    }
    static int near(const std::vector<Vector2>& _corners, const cRect& _area)
    {
        return static_cast<int>(std::count_if(_corners.begin(), _corners.end(), [&](const Vector2& _c) {
            return _area.left <= _c.x && _c.x <= _area.right && _area.top <= _c.y && _c.y <= _area.bottom;
        }));
    }

    cEngineHarness harness;
    cTutorials* tutorials = nullptr;
};

// A tip with a target and no frame (the progress bar's, the first of a level with a crystal) draws nothing
// at the screen's corner, where a frame fitted to no rectangle would stand.
TEST_F(SampleTips, ATipWithoutAFrameDrawsNothingInTheScreensCorner)
{
    Vector2 target(70.0f, 390.0f);
    cRect none;
    ASSERT_TRUE(tutorials->tryShowTip(target, none, Tip_PROGRESS_BAR, nullptr, false, 0, nullptr));
    const std::vector<Vector2> corners = drawnAfter(1.0f);
    ASSERT_GT(near(corners, cRect(0, 0, 1024, 768)), 0) << "the tip draws";
    EXPECT_EQ(near(corners, cRect(0, 0, 48, 48)), 0);
    EXPECT_EQ(static_cast<cBlockingTip*>(tutorials->getCurrentWindow())->getSelectRect(), nullptr);
}

/// Where a board's cells lie, for the tips' arrows.
struct cBoardArea : iTipBoard
{
    Bool isDarkCells() const override { return false; }
    cRect getTipArea() const override { return cRect(212.0f, 100.0f, 812.0f, 700.0f); }
};

// The board's hint of a move is a marker: an outline over both stones and nothing else, no box to hide the
// board, no input taken; a frame arrow that would stand off the board (the move lies along its top) is not shown.
TEST_F(SampleTips, TheHintIsAnOutlineOverBothStonesThatTakesNoInputAndKeepsItsArrowsOnTheBoard)
{
    cBoardArea board;
    Vector2 first(500.0f, 132.0f);
    cRect both(468.0f, 100.0f, 596.0f, 164.0f);
    ASSERT_TRUE(tutorials->tryShowTip(first, both, Tip_POSSIBLE_MOVE, nullptr, false, 0, nullptr));
    harness.stepFrames(30);
    auto* tip = static_cast<cBlockingTip*>(tutorials->getCurrentWindow());
    ASSERT_TRUE(tip->isShown());
    EXPECT_FALSE(tip->getTextGround()->isVisible()) << "a box over the board";
    EXPECT_FALSE(tip->getSelectArrow()->isVisible());
    ASSERT_NE(tip->getSelectRect(), nullptr);
    EXPECT_EQ(tip->getSelectRect()->getSize(), Vector2(128, 64));
    EXPECT_FALSE(tip->getRectArrow(0)->isVisible()) << "the top arrow stands above the board";
    for (UInt arrow = 1; arrow < 4; ++arrow)
        EXPECT_TRUE(tip->getRectArrow(arrow)->isVisible()) << arrow;
    EXPECT_EQ(UI::getInputScope().blocking, nullptr) << "the hint takes input";

    // The next tip in that window is one to read again: it takes the input.
    Vector2 bar(70.0f, 390.0f);
    cRect none;
    ASSERT_TRUE(tutorials->tryShowTip(bar, none, Tip_PROGRESS_BAR, nullptr, true, 0, nullptr));
    harness.stepFrames(2);
    EXPECT_TRUE(tip->getTextGround()->isVisible());
    EXPECT_EQ(UI::getInputScope().blocking, tip);
}

// A tip that takes the window from another (the cage's tip forced over the lianas' one) has the frame and
// the arrows of its own target: none stay behind on the first tip's item, which the window no longer follows.
TEST_F(SampleTips, ATipTakingTheWindowLeavesNoArrowOnTheFirstTipsItem)
{
    auto* ball = new cItem(nullptr);
    ball->setPosition(Vector2(150.0f, 650.0f));
    ball->show();
    ball->enable();
    Vector2 first = ball->getPosition();
    cRect firstRect(120.0f, 620.0f, 180.0f, 680.0f);
    ASSERT_TRUE(tutorials->tryShowTip(first, firstRect, Tip_LIANS_ELEMENT, nullptr, false, 0, nullptr));
    auto* tip = static_cast<cBlockingTip*>(tutorials->getCurrentWindow());
    tip->setItem(ball);
    const cRect around(60.0f, 560.0f, 240.0f, 740.0f);
    const auto besideBall = [&](const std::vector<Vector2>& _corners) {
        int count = near(_corners, around);
        for (const Vector2& c : _corners)
            if (std::fabs(c.x - first.x) < 1.0f && std::fabs(c.y - first.y) < 1.0f)
                --count; // the item itself
        return count;
    };
    ASSERT_GT(besideBall(drawnAfter(0.2f)), 0) << "the first tip frames its item";

    Vector2 second(800.0f, 200.0f);
    cRect secondRect(770.0f, 170.0f, 830.0f, 230.0f);
    ASSERT_TRUE(tutorials->tryShowTip(second, secondRect, Tip_CAGE_ELEMENT, nullptr, true, 0, nullptr));
    const std::vector<Vector2> corners = drawnAfter(0.5f);
    EXPECT_EQ(tip->getItem(), nullptr);
    EXPECT_EQ(besideBall(corners), 0);
    EXPECT_GT(near(corners, cRect(740.0f, 140.0f, 860.0f, 260.0f)), 0) << "the second tip frames its target";
    for (UInt i = 0; i < 4; ++i)
        EXPECT_EQ(near({tip->getRectArrow(i)->getPosition()}, around), 0) << "frame arrow " << i;
    tutorials->hideTip(tip);
    ball->release();
}

TEST_F(TutorialsTest, TheVideoFadesInPlaysFadesOutWaitsAndStartsAgain)
{
    harness.data("Shop/Video.xml", R"(<Video size="64,64" ShowTime="0.5" HideTime="-0.5" WaitTime="0"/>)");
    start();
    auto* video = new cVideoTutorial(nullptr);
    video->loadXML(cResourceManager::getInstance()->getXML("Shop/Video.xml"));
    EXPECT_FLOAT_EQ(video->getHideTime(), 0.501f);
    EXPECT_FLOAT_EQ(video->getWaitTime(), 0.001f);
    cVideoState clip;
    clip.Picture = "Logo/A.png";
    clip.frames_count = 4;
    clip.anim_columns = 2;
    clip.anim_rows = 2;
    clip.anim_length = 0.5f;
    video->setVideoState(clip);
    video->show();
    video->enable();
    EXPECT_EQ(video->getState(), VIDEO_SHOWING);
    EXPECT_FALSE(video->anim_loop);
    harness.stepFrames(2);
    EXPECT_FLOAT_EQ(video->getAlpha(), 0.5f);
    std::vector<eVideoState> states{video->getState()};
    for (int i = 0; i < 40; ++i)
    {
        harness.stepFrames(1);
        if (video->getState() != states.back())
            states.push_back(video->getState());
    }
    const std::vector<eVideoState> loop{VIDEO_SHOWING, VIDEO_PLAYING, VIDEO_HIDING, VIDEO_WAITING, VIDEO_SHOWING};
    ASSERT_GE(states.size(), loop.size());
    EXPECT_TRUE(std::equal(loop.begin(), loop.end(), states.begin()));
    // A new clip during playback: back to its first frame and fading in.
    while (video->getState() != VIDEO_PLAYING)
        harness.stepFrames(1);
    video->setVideoState(clip);
    EXPECT_EQ(video->getState(), VIDEO_SHOWING);
    EXPECT_EQ(video->getAnimPosition(), 0.0f);
    EXPECT_FALSE(video->PlayAnimation);
    EXPECT_EQ(video->getAlpha(), 0.0f);
    delete video;
}
} // namespace
