// Questions and panels over a level, opened and answered in the orders a player's hand may take: each click
// or key reaches the one control it lands on at the top, the board takes no move while anything stands over
// it, nothing is spent but through the question answered, and play goes on once the last one has closed.
#include "tests/unit/src/Play/ScriptedPlayer.h"

#include "engine/files/Profile.h"
#include "engine/UI/Button.h"
#include "engine/UI/NewProfile.h"
#include "engine/UI/TextBox.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/YesNo.h"
#include "platform/win/Types.h"
#include "src/Common/HeartsButton.h"
#include "src/Common/Options.h"
#include "src/Common/ScrollableSelectProfile.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/LevelPlay.h"
#include "src/Game/BuyStepsPanel.h"
#include "src/Game/Game.h"
#include "src/Game/GameMenu.h"
#include "src/Game/StartLevelCounter.h"
#include "src/Game/TimeBar.h"
#include "src/Shop/House.h"
#include "src/Shop/Shop.h"
#include "src/Tutorial/BlockingTip.h"
#include "src/Tutorial/Tutorials.h"
#include "src/Common/Module.h"
#include "src/main/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using TestSupport::cScriptedPlayer;

enum class eAct
{
    CloseWindow, // the window's close button: the close question
    MenuButton,  // the level's Menu button, whatever stands over it
    BuySteps,    // the level's "+5 steps" button
    Back,        // the offer's Back button
    DoubleBack,  // two quick clicks on the offer's Back button
    Resume,      // the pause menu's buttons
    ToShop,
    Yes, // the buttons of the question on top
    No,
    Escape,
    Enter,
    AltEnter,
    FocusLoss, // the window loses the focus and gets it back
    Select,    // a click on a stone of a move
    Try,       // a move tried where the stones lay: taken only when nothing stands over the level
};

struct sRow
{
    const char* name;
    bool startCounter; // begins while the start counter still counts
    std::vector<eAct> acts;
    bool quits = false;
    bool menuAfter = false; // the pause menu stands when the acts are done
    int questionsAfter = 0;
};

std::ostream& operator<<(std::ostream& _out, const sRow& _row)
{
    return _out << _row.name;
}

// The questions standing: shown and taking answers; the one made last lies on top.
std::vector<Engine::cYesNo*> questions()
{
    std::vector<Engine::cYesNo*> found;
    for (Engine::cView* view : Engine::UI::getProcessRegistry().views)
        if (auto* question = dynamic_cast<Engine::cYesNo*>(view); question && question->isShown())
            found.push_back(question);
    return found; // in creation order
}

Engine::cYesNo* topQuestion()
{
    const std::vector<Engine::cYesNo*> shown = questions();
    return shown.empty() ? nullptr : shown.back();
}

int questionsShown()
{
    return static_cast<int>(questions().size());
}

// One frame, so that what the click did is seen before the game acts on a quit.
void clickAnswer(cScriptedPlayer& _player, bool _yes)
{
    ASSERT_TRUE(_player.stepUntil([] { return topQuestion() != nullptr; }, 5));
    _player.wait(0.5); // its fade-in
    Engine::cYesNo* question = topQuestion();
    ASSERT_NE(question, nullptr);
    const Engine::cControl* button = _yes ? question->getYesButton() : question->getNoButton();
    _player.harness().click(static_cast<int>(button->getPosition().x), static_cast<int>(button->getPosition().y));
}

// What stands over the level as a player sees it.
bool standing()
{
    const cGameMenu* menu = cGameMenu::getInstance();
    const cBuyStepsPanel* panel = cBuyStepsPanel::getInstance();
    const cOptions* options = cOptions::getInstance();
    return questionsShown() > 0 || (menu && menu->isShown()) || (panel && panel->isShown()) ||
           (options && options->isShown());
}

class Overlays : public testing::TestWithParam<sRow>
{
protected:
    cScriptedPlayer player{11};
    Engine::Vector2 from, to; // a move the board offered before anything came over it
    Engine::ULong stars = 0;

    float steps() const { return cGame::getInstance()->getTimeBar()->getTime(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
        cPlayer::getInstance()->setStars(65); // enough for the offer's Buy
        stars = 65;
        ASSERT_TRUE(player.stepUntil([this] { return findMove(); }, 10));
        if (!GetParam().startCounter)
        {
            ASSERT_TRUE(playing());
        }
    }

    bool findMove()
    {
        cBasicItem::sPossibleMove move;
        cBoard* board = cBoard::getInstance();
        if (!board || board->isBusy() || !board->getPossibleMove(move) || !move.first || !move.second)
            return false;
        from = dynamic_cast<Engine::cControl*>(move.first)->getPosition();
        to = dynamic_cast<Engine::cControl*>(move.second)->getPosition();
        return true;
    }

    // Play runs: the counter done, the board in, its stones still, the tips the level opens closed.
    bool playing()
    {
        return player.stepUntil(
            [this]
            {
                player.closeTips();
                const cBoard* board = cBoard::getInstance();
                return cGame::getInstance()->isGameEnabled() && board && board->isPlaying() && !board->isBusy() &&
                       cBoard::sPlaying && !cScriptedPlayer::shown<cStartLevelCounter>();
            },
            15);
    }

    void tryMove()
    {
        const bool over = standing();
        if (!over)
        {
            ASSERT_TRUE(playing()) << "play goes on once the last question or panel has closed\n"
                                   << cScriptedPlayer::describe();
            ASSERT_TRUE(player.stepUntil([this] { return findMove(); }, 10));
        }
        const float before = steps();
        player.click(from.x, from.y);
        player.click(to.x, to.y);
        player.wait(1.5);
        // A tip that comes up between the two clicks takes the second for its own close, as it does from a hand:
        // the player closes what shows and makes the move again.
        const auto tipCameUp = []
        {
            const cBoard* board = cBoard::getInstance();
            return cScriptedPlayer::shown<cBlockingTip>() || (board && board->getSelected());
        };
        for (int again = 0; !over && again < 3 && steps() == before && tipCameUp(); ++again)
        {
            player.closeTips();
            if (const cBoard* board = cBoard::getInstance(); board && board->getSelected())
                player.click(from.x, from.y); // the stone left selected lets go
            ASSERT_TRUE(playing()) << cScriptedPlayer::describe();
            ASSERT_TRUE(player.stepUntil([this] { return findMove(); }, 10));
            player.click(from.x, from.y);
            player.click(to.x, to.y);
            player.wait(1.5);
        }
        if (over)
        {
            EXPECT_EQ(steps(), before) << "a move under a question or panel\n" << cScriptedPlayer::describe();
            EXPECT_EQ(cBoard::getInstance()->getSelected(), nullptr) << "a stone selected under a question or panel";
        }
        else
            EXPECT_EQ(steps(), before - 1) << "the board takes a move once nothing stands over it\n"
                                           << cScriptedPlayer::describe();
    }

    void click(const Engine::cControl* _control)
    {
        ASSERT_NE(_control, nullptr);
        player.click(_control);
    }

    void act(eAct _act)
    {
        // A tip that came up meanwhile takes the next click or key: a player closes it first.
        player.closeTips();
        cGame* game = cGame::getInstance();
        cBuyStepsPanel* panel = cBuyStepsPanel::getInstance();
        cGameMenu* menu = cGameMenu::getInstance();
        TestSupport::cEngineHarness& hand = player.harness();
        switch (_act)
        {
        case eAct::CloseWindow:
            hand.post(Platform::WM_CLOSE);
            player.wait(0.5);
            break;
        case eAct::MenuButton:
            click(game->getMenuButton());
            player.wait(0.5);
            break;
        case eAct::BuySteps:
            click(game->getBuyStepsButton());
            player.wait(0.5);
            break;
        case eAct::Back:
            click(panel->getBackButton());
            player.wait(0.5);
            break;
        case eAct::DoubleBack:
        {
            const Engine::Vector2 back = panel->getBackButton()->getPosition();
            const float before = steps();
            const cItem* selected = cBoard::getInstance()->getSelected();
            hand.click(static_cast<int>(back.x), static_cast<int>(back.y));
            hand.click(static_cast<int>(back.x), static_cast<int>(back.y));
            player.wait(1.5);
            EXPECT_EQ(steps(), before) << "the second click of a double click on Back reached the board";
            EXPECT_EQ(cBoard::getInstance()->getSelected(), selected)
                << "the second click of a double click on Back reached the stone beneath it";
            break;
        }
        case eAct::Resume:
            click(menu->getResumeButton());
            player.wait(0.5);
            break;
        case eAct::ToShop:
            click(menu->getExitButton());
            player.wait(0.5);
            break;
        case eAct::Yes:
        case eAct::No:
            ASSERT_NO_FATAL_FAILURE(clickAnswer(player, _act == eAct::Yes));
            if (cPlayer* profile = cPlayer::getInstance())
            {
                EXPECT_EQ(profile->getStars(), stars) << "an answer spent stars";
            }
            if (!hand.hasQuit())
                player.wait(0.5);
            break;
        case eAct::Escape:
            player.key(1);
            player.wait(0.5);
            break;
        case eAct::Enter:
        {
            // On the offer, with nothing over it, Return buys as its Buy button does.
            const bool buys = panel && panel->isShown() && questionsShown() == 0;
            const float before = steps();
            player.key(28);
            if (buys)
            {
                stars -= panel->getCost();
                EXPECT_TRUE(player.stepUntil([&] { return steps() == before + panel->getStepsCount(); }, 5))
                    << "Return on the offer bought no steps";
            }
            player.wait(0.5);
            break;
        }
        case eAct::AltEnter:
            hand.control(56 + 256);
            hand.control(28 + 256);
            hand.stepFrames(1);
            // Alt let go first, as a hand often does.
            hand.control(56);
            hand.control(28);
            player.wait(0.5);
            break;
        case eAct::FocusLoss:
            hand.post(Platform::WM_ACTIVATEAPP, 0);
            player.wait(0.5);
            hand.post(Platform::WM_ACTIVATEAPP, 1);
            player.wait(0.5);
            break;
        case eAct::Select:
            player.click(from.x, from.y);
            break;
        case eAct::Try:
            tryMove();
            break;
        }
    }
};

TEST_P(Overlays, EachClickAndKeyReachesOnlyTheTopAndPlayResumesWithTheLastClosed)
{
    const sRow& row = GetParam();
    for (std::size_t i = 0; i < row.acts.size() && !player.harness().hasQuit(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "act " << i);
        ASSERT_NO_FATAL_FAILURE(act(row.acts[i]));
        if (cPlayer* profile = cPlayer::getInstance())
        {
            EXPECT_EQ(profile->getStars(), stars) << "stars spent by something other than Buy";
        }
    }
    EXPECT_EQ(player.harness().hasQuit(), row.quits) << cScriptedPlayer::describe();
    if (row.quits)
        return;
    ASSERT_TRUE(cScriptedPlayer::running("Modules/GameModule.xml") && cGame::getInstance())
        << "the level was left\n" << cScriptedPlayer::describe();
    const cGameMenu* menu = cGameMenu::getInstance();
    EXPECT_EQ(menu && menu->isShown(), row.menuAfter) << cScriptedPlayer::describe();
    EXPECT_EQ(questionsShown(), row.questionsAfter) << cScriptedPlayer::describe();
    EXPECT_EQ(cGame::getInstance()->isGameEnabled(), !standing()) << "play runs exactly when nothing stands over it";
}

using enum eAct;
const sRow rows[] = {
    {"YesOnTheCloseQuestionOverTheOfferOnlyLeaves", false, {BuySteps, CloseWindow, Yes}, true},
    {"NoOnTheCloseQuestionOverTheOfferKeepsTheOffer", false, {BuySteps, CloseWindow, Try, No, Try, Back, Try}},
    {"AltEnterOnTheCloseQuestionAnswersNothing", false, {CloseWindow, AltEnter, Try, No, Try}},
    {"AltEnterOnLeaveTheLevelAnswersNothing", false, {MenuButton, ToShop, AltEnter, No, Resume, Try}},
    {"TheMenuButtonIsDeadUnderTheCloseQuestion", false, {CloseWindow, MenuButton, Try, No, Try}},
    {"NoOnTheCloseQuestionOverThePauseMenuKeepsItPaused", false, {MenuButton, CloseWindow, No, Try}, false, true},
    {"NoOverThePauseMenuThenResumePlays", false, {MenuButton, CloseWindow, No, Resume, Try}},
    {"EscapeAnswersOnlyTheCloseQuestion", false, {CloseWindow, Escape, Try}},
    {"EscapeOverThePauseMenuClosesOnlyTheQuestion", false, {MenuButton, CloseWindow, Escape, Try}, false, true},
    {"YesOnTheCloseQuestionOverLeaveTheLevelLeavesTheGame", false, {MenuButton, ToShop, CloseWindow, Yes}, true},
    {"TheCloseQuestionOverLeaveTheLevel", false, {MenuButton, ToShop, CloseWindow, No, Try, No, Resume, Try}},
    {"TheOfferTakesNoMoveAndBackResumes", false, {BuySteps, Try, Back, Try}},
    {"ReturnOnTheOfferBuysAndEscapePutsItAway", false, {BuySteps, Enter, Try, Escape, Try}},
    {"ReturnOnTheCloseQuestionOverTheOfferLeavesBuyingNothing", false, {BuySteps, CloseWindow, Enter}, true},
    {"ADoubleClickOnBackSpendsNoStep", false, {Select, BuySteps, DoubleBack, Try}},
    {"ADoubleClickOnBackSelectsNothing", false, {BuySteps, DoubleBack, Try}},
    {"FocusLossUnderTheCloseQuestion", false, {CloseWindow, FocusLoss, Try, No, Try}},
    {"FocusLossOverTheOfferOpensThePauseMenu", false, {BuySteps, FocusLoss, Try, Resume, Try}},
    {"TheCloseQuestionDuringTheStartCounter", true, {CloseWindow, Try, No, Try}},
    {"TheMenuDuringTheStartCounter", true, {MenuButton, CloseWindow, No, Try, Resume, Try}},
};

// The level's tips as a new player meets them: the close question over the first tip puts it aside unread, and
// the click on No brings it back; Escape with a tip up closes only the tip; a click beside a tip closes it and selects no stone;
// the pause menu puts a tip aside unread, and it comes back on Resume.
TEST(OverlaysAndTips, ATipWaitsUnderTheCloseQuestionAndThePauseMenuAndAClickOrKeyBesideItOnlyClosesIt)
{
    cScriptedPlayer player(11);
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    cTutorials* tips = cTutorials::getInstance();
    ASSERT_NE(tips, nullptr);
    const auto tipUp = [tips](eTip _tip)
    { return tips->getCurrentTip() == _tip && cScriptedPlayer::shown<cBlockingTip>() != nullptr; };
    ASSERT_TRUE(player.stepUntil([&] { return tipUp(Tip_ROUND_START); }, 20)) << cScriptedPlayer::describe();
    player.harness().post(Platform::WM_CLOSE);
    ASSERT_TRUE(player.stepUntil([] { return topQuestion() != nullptr; }, 5));
    player.wait(2);
    EXPECT_EQ(cScriptedPlayer::shown<cBlockingTip>(), nullptr) << "the tip showed under the close question";
    EXPECT_FALSE(tips->isTipCompleted(Tip_ROUND_START)) << "the close question learned the tip";
    ASSERT_NO_FATAL_FAILURE(clickAnswer(player, false));
    EXPECT_FALSE(tips->isTipCompleted(Tip_ROUND_START)) << "the click on No learned the tip beneath it";
    ASSERT_TRUE(player.stepUntil([&] { return tipUp(Tip_ROUND_START); }, 5)) << "the tip came not back after No";

    player.wait(1); // past its block-close time
    player.key(1);
    player.wait(1);
    EXPECT_EQ(cScriptedPlayer::shown<cGameMenu>(), nullptr) << "Escape with a tip up also opened the pause menu";
    EXPECT_TRUE(tips->isTipCompleted(Tip_ROUND_START));
    EXPECT_FALSE(tipUp(Tip_ROUND_START));

    // The first level has no crystals, so the bars' tips come in a later one; here they are asked for as the
    // board asks for them there.
    const auto askAt = [tips, &player](eTip _tip, Engine::Vector2 _target)
    {
        // After the pause between tips, as the board asks.
        player.stepUntil([tips] { return tips->getPauseCountdown() < 0.0f; }, 5);
        Engine::cRect none;
        return tips->tryShowTip(_target, none, _tip, nullptr, true, 0, nullptr);
    };
    const iLevelPlay* level = iLevelPlay::getInstance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(askAt(Tip_PROGRESS_BAR, level->getPositionOfProgress()));
    ASSERT_TRUE(player.stepUntil([&] { return tipUp(Tip_PROGRESS_BAR); }, 5)) << cScriptedPlayer::describe();
    player.wait(1);
    cBasicItem::sPossibleMove move;
    ASSERT_TRUE(cBoard::getInstance()->getPossibleMove(move));
    const Engine::Vector2 stone = dynamic_cast<Engine::cControl*>(move.first)->getPosition();
    player.click(stone.x, stone.y);
    player.wait(1);
    EXPECT_EQ(cBoard::getInstance()->getSelected(), nullptr) << "a click beside a tip selected a stone";
    EXPECT_TRUE(tips->isTipCompleted(Tip_PROGRESS_BAR));
    EXPECT_FALSE(tipUp(Tip_PROGRESS_BAR));

    ASSERT_TRUE(askAt(Tip_TIME_BAR, level->getTimeBarPosition()));
    ASSERT_TRUE(player.stepUntil([&] { return tipUp(Tip_TIME_BAR); }, 5)) << cScriptedPlayer::describe();
    player.harness().post(Platform::WM_ACTIVATEAPP, 0); // the window loses the focus: the pause menu
    player.wait(1);
    player.harness().post(Platform::WM_ACTIVATEAPP, 1);
    ASSERT_TRUE(player.stepUntil([] { return cScriptedPlayer::shown<cGameMenu>() != nullptr; }, 5));
    player.wait(2);
    EXPECT_EQ(cScriptedPlayer::shown<cBlockingTip>(), nullptr) << "a tip showed with the pause menu";
    EXPECT_FALSE(tips->isTipCompleted(Tip_TIME_BAR)) << "the pause menu learned the tip";
    player.click(cGameMenu::getInstance()->getResumeButton());
    EXPECT_TRUE(player.stepUntil([&] { return tipUp(Tip_TIME_BAR); }, 5)) << "the tip came not back after Resume";
    EXPECT_FALSE(tips->isTipCompleted(Tip_TIME_BAR));
}

// The moments of a level's entry, from the press of the intro comic's Skip on: the close question asked at
// each and answered no, by a click and by Escape, and the level starts as it would have without it.
enum class eEntry
{
    ModuleFade,    // the loader fades in over the comic
    Building,      // the level module loads and makes its screens
    ScreenShown,   // its screen shows as the loader fades out
    BoardComingIn, // the board fades in, still empty
    StonesFalling, // the board plays and its first stones fall in
    Counting,      // the count-down counts over the board in play
};

struct sEntryRow
{
    const char* name;
    eEntry moment;
    bool byKey;
};

std::ostream& operator<<(std::ostream& _out, const sEntryRow& _row)
{
    return _out << _row.name;
}

bool atMoment(eEntry _moment)
{
    cApplication* application = cApplication::getInstance();
    const cModule* module = application ? application->getCurrentModule() : nullptr;
    const bool inLevel = module && module->getName() == "Modules/GameModule.xml";
    const eModuleStatus status = module ? module->getStatus() : MODULE_HIBERNATING;
    const cBoard* board = cBoard::getInstance();
    switch (_moment)
    {
    case eEntry::ModuleFade:
        return !inLevel && application->getLoaderFade()->getCurrentAlpha() > 0.0f;
    case eEntry::Building:
        return inLevel && (status == MODULE_LOADING || status == MODULE_CREATING);
    case eEntry::ScreenShown:
        return inLevel && status == MODULE_PREPARED && cGame::getInstance() && cGame::getInstance()->isShown();
    case eEntry::BoardComingIn:
        return inLevel && status == MODULE_RUNNING && board && board->isShown() && board->getPhase() == cBoard::Built;
    case eEntry::StonesFalling:
        return board && board->isPlaying() &&
               (cBoard::sItems.size() < board->getCellsCount() ||
                std::any_of(cBoard::sItems.begin(), cBoard::sItems.end(), [](const cItem* _item) { return !_item->isIdle(); }));
    case eEntry::Counting:
        return cScriptedPlayer::shown<cStartLevelCounter>() != nullptr && board && board->isPlaying();
    }
    return false;
}

class LevelEntry : public testing::TestWithParam<sEntryRow>
{
};

TEST_P(LevelEntry, NoOnTheCloseQuestionAtAnyMomentOfTheEntryStartsTheLevel)
{
    const sEntryRow& row = GetParam();
    cScriptedPlayer player(11);
    ASSERT_NO_FATAL_FAILURE(player.newPlayerSkipsTheIntro());
    ASSERT_TRUE(player.stepUntil([&] { return atMoment(row.moment); }, 60))
        << "the entry never reached that moment\n" << cScriptedPlayer::describe();
    player.harness().post(Platform::WM_CLOSE);
    player.harness().stepFrames(1);
    if (row.byKey)
    {
        ASSERT_TRUE(player.stepUntil([] { return topQuestion() != nullptr; }, 5));
        player.wait(0.5);
        player.key(1); // Escape
    }
    else
        ASSERT_NO_FATAL_FAILURE(clickAnswer(player, false));
    ASSERT_FALSE(player.harness().hasQuit());
    const bool started = player.stepUntil(
        [&]
        {
            player.closeTips();
            cGame* game = cGame::getInstance();
            const cBoard* board = cBoard::getInstance();
            return cScriptedPlayer::running("Modules/GameModule.xml") && game && game->isGameEnabled() && board &&
                   board->isPlaying() && !board->isBusy() && cBoard::sPlaying && !cBoard::sItems.empty() &&
                   game->getTimeBar()->isEnabled() && !cScriptedPlayer::shown<cStartLevelCounter>();
        },
        30);
    ASSERT_TRUE(started) << "the level never started\n" << cScriptedPlayer::describe();
    EXPECT_EQ(questionsShown(), 0);
    const float before = cGame::getInstance()->getTimeBar()->getTime();
    EXPECT_TRUE(player.stepUntil(
        [&]
        {
            player.closeTips();
            return player.playMove();
        },
        10))
        << "the board takes no move\n" << cScriptedPlayer::describe();
    EXPECT_TRUE(player.stepUntil([&] { return cGame::getInstance()->getTimeBar()->getTime() == before - 1; }, 5))
        << "the move took no step";
}

const sEntryRow entryRows[] = {
    {"ModuleFadeByClick", eEntry::ModuleFade, false},         {"ModuleFadeByKey", eEntry::ModuleFade, true},
    {"BuildingByClick", eEntry::Building, false},             {"BuildingByKey", eEntry::Building, true},
    {"ScreenShownByClick", eEntry::ScreenShown, false},       {"ScreenShownByKey", eEntry::ScreenShown, true},
    {"BoardComingInByClick", eEntry::BoardComingIn, false},   {"BoardComingInByKey", eEntry::BoardComingIn, true},
    {"StonesFallingByClick", eEntry::StonesFalling, false},   {"StonesFallingByKey", eEntry::StonesFalling, true},
    {"CountingByClick", eEntry::Counting, false},             {"CountingByKey", eEntry::Counting, true},
};

INSTANTIATE_TEST_SUITE_P(Moments, LevelEntry, testing::ValuesIn(entryRows),
                         [](const testing::TestParamInfo<sEntryRow>& _info) { return std::string(_info.param.name); });

// The shop comes in after the level is left; the window is closed while it fades in. Nothing of the shop
// answers under the question, and it plays on once the question is answered no.
TEST(OverlaysInTheShop, TheCloseQuestionDuringTheFadeToTheShopHoldsItsButtons)
{
    cScriptedPlayer player(11);
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    ASSERT_TRUE(player.stepUntil(
        [&]
        {
            player.closeTips();
            const cBoard* board = cBoard::getInstance();
            return cGame::getInstance()->isGameEnabled() && board && board->isPlaying() &&
                   !cScriptedPlayer::shown<cStartLevelCounter>();
        },
        15));
    player.click(cGame::getInstance()->getMenuButton());
    player.wait(0.5);
    player.click(cGameMenu::getInstance()->getExitButton());
    ASSERT_TRUE(player.answer(true)) << "To the shop asks before leaving";
    player.harness().post(Platform::WM_CLOSE);
    player.harness().stepFrames(1);
    ASSERT_TRUE(player.waitForModule("Modules/ShopModule.xml")) << cScriptedPlayer::describe();
    player.wait(2);
    ASSERT_EQ(questionsShown(), 1) << cScriptedPlayer::describe();
    const cHeartsButton* lives = cHeartsButton::getInstance();
    ASSERT_TRUE(lives && lives->isShown()) << cScriptedPlayer::describe();
    player.click(lives);
    player.wait(2);
    EXPECT_TRUE(cScriptedPlayer::running("Modules/ShopModule.xml")) << "a level started under the close question\n"
                                                                   << cScriptedPlayer::describe();
    EXPECT_EQ(questionsShown(), 1);
    clickAnswer(player, false);
    player.wait(1);
    player.closeTips();

    // The photo covers the shop: a click beside it on a site's build button opens no panel beneath it.
    cShop* shop = cShop::getInstance();
    player.click(shop->getPhotoButton());
    player.wait(0.5);
    ASSERT_TRUE(shop->getPhotoPicture()->isShown());
    for (const cHouse* house : shop->getHouses())
        if (house->getBuildButton()->isShown() && house->getBuildButton()->isEnabled())
        {
            player.click(house->getBuildButton());
            break;
        }
    player.wait(0.5);
    EXPECT_EQ(cScriptedPlayer::shown<cHousePanel>(), nullptr) << "a site's build button answered under the photo";
    player.click(shop->getPhotoPicture());
    player.wait(0.5);
    EXPECT_FALSE(shop->getPhotoPicture()->isShown()) << "a click on the photo puts it away";
    EXPECT_TRUE(player.playNextLevel()) << "the shop plays on after no\n" << cScriptedPlayer::describe();
}

// On the menu: the name question and the players list under the close question take no key of it, and stand
// as they were once it is answered no.
TEST(OverlaysOnTheMenu, TheCloseQuestionTakesTheKeysFromTheNameQuestionAndThePlayersList)
{
    cScriptedPlayer player(11);
    ASSERT_TRUE(player.startToMenu());
    Engine::cNewProfile* name = nullptr;
    ASSERT_TRUE(player.stepUntil([&] { return (name = cScriptedPlayer::shown<Engine::cNewProfile>()) != nullptr; }, 5));
    player.harness().post(Platform::WM_CLOSE);
    ASSERT_TRUE(player.stepUntil([] { return topQuestion() != nullptr; }, 5));
    player.type(L"Bob");
    EXPECT_EQ(name->getNameEdit()->getText(), L"") << "typing under the close question reached the name question";
    player.key(1); // Escape: no
    ASSERT_TRUE(player.stepUntil([] { return topQuestion() == nullptr; }, 5));
    EXPECT_FALSE(player.harness().hasQuit());
    player.type(L"Tester");
    EXPECT_EQ(name->getNameEdit()->getText(), L"Tester");
    player.key(28); // Enter
    ASSERT_TRUE(player.stepUntil([] { return cScriptedPlayer::shown<Engine::cNewProfile>() == nullptr; }, 5));
    player.wait(1);

    player.click(880, 40); // the players button
    cScrollableSelectProfile* players = nullptr;
    ASSERT_TRUE(player.stepUntil([&] { return (players = cScriptedPlayer::shown<cScrollableSelectProfile>()) != nullptr; }, 5));
    player.wait(0.5);
    player.harness().post(Platform::WM_CLOSE);
    ASSERT_TRUE(player.stepUntil([] { return topQuestion() != nullptr; }, 5));
    player.wait(0.5);
    player.key(1); // Escape answers the question alone
    player.wait(0.5);
    EXPECT_EQ(topQuestion(), nullptr);
    EXPECT_TRUE(Engine::cView::isValid(players) && players->isShown()) << "Escape on the close question closed the players list";
    player.key(1);
    EXPECT_TRUE(player.stepUntil([] { return cScriptedPlayer::shown<cScrollableSelectProfile>() == nullptr; }, 5));
}

// The close question lies over the question before deleting a player, its Yes where that question's Delete
// is: Yes leaves the game and deletes no one.
TEST(OverlaysOnTheMenu, YesOnTheCloseQuestionOverTheDeleteQuestionDeletesNoPlayer)
{
    cScriptedPlayer player(11);
    ASSERT_TRUE(player.startToMenu());
    ASSERT_TRUE(player.stepUntil([] { return cScriptedPlayer::shown<Engine::cNewProfile>() != nullptr; }, 5));
    player.type(L"Tester");
    player.key(28); // Enter
    ASSERT_TRUE(player.stepUntil([] { return cScriptedPlayer::shown<Engine::cNewProfile>() == nullptr; }, 5));
    player.wait(1);
    player.click(880, 40); // the players button
    cScrollableSelectProfile* players = nullptr;
    ASSERT_TRUE(player.stepUntil([&] { return (players = cScriptedPlayer::shown<cScrollableSelectProfile>()) != nullptr; }, 5));
    player.wait(0.5);
    player.click(players->getDeleteButton());
    ASSERT_TRUE(player.stepUntil([] { return topQuestion() != nullptr; }, 5)) << "Delete asks first";
    player.harness().post(Platform::WM_CLOSE);
    player.harness().stepFrames(1);
    ASSERT_NO_FATAL_FAILURE(clickAnswer(player, true));
    Engine::NAME_LIST names;
    ASSERT_NE(Engine::cProfile::getInstance(), nullptr);
    Engine::cProfile::getInstance()->getNames(names);
    EXPECT_EQ(names.size(), 1u) << "the player was deleted by the close question's Yes";
    EXPECT_TRUE(player.stepUntil([&] { return player.harness().hasQuit(); }, 10));
}

INSTANTIATE_TEST_SUITE_P(Orders, Overlays, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<sRow>& _info) { return std::string(_info.param.name); });
} // namespace
