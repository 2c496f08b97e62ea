/*
 * Runs a level from its start to its payout. It builds the screen's bars, buttons and background
 * once; startGame then resets them for a new or resumed level, and OnCounterFinish opens play
 * after the count-down. The take methods turn events on the board into points for addScore, which
 * feeds the progress bar; the bar's progress is the real score and m_score a truncated copy of it.
 * Reaching the aim leads to finishGame and later onFinishBoard, where the finish panel must pay
 * the level before its save is deleted. Views that pause play share m_enablingKeys, and play runs
 * while that list is empty.
 */
#include "src/Game/Game.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/files/Profile.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Registry.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"
#include "platform/mmtimer/Timer.h"
#include "src/Common/Balance.h"
#include "src/Common/CurrencyText.h"
#include "src/Common/GameSounds.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/BuyStepsPanel.h"
#include "src/Game/FinishLevelPanel.h"
#include "src/Game/GameMenu.h"
#include "src/Game/ProgressBar.h"
#include "src/Game/StartLevelCounter.h"
#include "src/Game/TimeBar.h"

#include <array>

using namespace Engine;

namespace
{
const eControl ESCAPE = eControl(1);

// Consecutive levels show the backgrounds in this order.
constexpr std::array<UInt, 4> BACK_ROTATION{1, 3, 2, 4};
// Counts the controllers built in this run, so it starts again at 0 with the program. Counts 0, 1,
// 2, 3, 4 give backgrounds 1, 3, 2, 4, 1.
Int s_backCounter = 0;

// Gives null when there is no effects manager or it returns no effect. Callers may keep that null,
// since restartEffect accepts it.
cPyroEffect* childEffect(const char* _id, cView* _parent)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* effect = effects ? effects->createEffect<cPyroEffect>(_id) : nullptr;
    if (effect)
        effect->setParent(_parent);
    return effect;
}
} // namespace

UInt cGame::upcomingBackIndex()
{
    // A saved level comes back on the background it was left on, in this run of the game or a later one.
    if (const cPlayer* player = cPlayer::getInstance(); player && isSaveGameExist())
    {
        const UInt saved = player->getLastBackIndex();
        // A stored index outside the rotation, such as 0 or 7, is ignored and the level takes the
        // next background in turn, so loadBackNode is not asked for a node by a stray number.
        if (std::find(BACK_ROTATION.begin(), BACK_ROTATION.end(), saved) != BACK_ROTATION.end())
            return saved;
    }
    return BACK_ROTATION[UInt(s_backCounter) % BACK_ROTATION.size()];
}

cGame::cGame(cView* _parent) : cBack(_parent)
{
    TRACE_BEGIN
    const UInt now = Platform::timeGetTime();
    if (now != 0)
        seedRandom(now);
    // The index is read before the counter moves on, so later calls to upcomingBackIndex speak of
    // the next level. A resumed level uses up a turn of the rotation too, although its own
    // background comes from the player.
    m_backIndex = upcomingBackIndex();
    ++s_backCounter;

    m_timeBar = new cTimeBar(this);
    m_startCounter = new cStartLevelCounter(this);
    m_finishPanel = new cFinishLevelPanel(this);
    m_progressBar = new cProgressBar(this);
    m_menuButton = new cTextAnimButton(m_timeBar);
    m_menuButton->setOnClick(&cGame::OnButton);
    m_scoreText = new cCurrencyText(this);
    m_crystalsText = new cTextLine(this);
    m_levelText = new cTextLine(this);
    m_scoreEffect = childEffect("ScoresTextEffect", this);
    m_crystalEffect = childEffect("CrystalTextEffect", this);
    m_buyStepsButton = new cAnimButton(this);
    m_buyStepsButton->setOnClick(&cGame::OnButton);
    m_buyStepsPanel = new cBuyStepsPanel(nullptr);
    m_buyStepsPanel->hide();

    // A constructor that throws never reaches its own destructor, so the parentless panel has to
    // be deleted here as well as in ~cGame.
    try
    {
        loadXML(cResourceManager::getInstance()->getXML("Game/Game.xml"));
    }
    catch (...)
    {
        // The panel has no parent to take it along: a refused layout must not leave it behind.
        delete m_buyStepsPanel;
        throw;
    }
    TRACE_END("cGame::cGame(cView* _parent)")
}

cGame::~cGame() noexcept(false)
{
    TRACE_BEGIN
    if (cView::isValid(m_buyStepsPanel))
        delete m_buyStepsPanel;
    TRACE_END("cGame::~cGame()")
}

// Needs the child views and m_backIndex, so the constructor calls it last. It leaves the screen
// idle: count-down and finish panel hidden, time bar disabled, level score 0, until startGame
// fills in the level's values.
void cGame::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    loadBackNode(_xml, m_backIndex);
    loadChildInto(_xml, "ScoreText", m_scoreText);
    loadChildInto(_xml, "CrystalsText", m_crystalsText);
    loadChildInto(_xml, "LevelText", m_levelText);
    loadChildInto(_xml, "ProgressBar", m_progressBar);
    loadChildInto(_xml, "TimeBar", m_timeBar);
    loadChildInto(_xml, "MenuBtn", m_menuButton);
    loadChildInto(_xml, "StartLevelCounter", m_startCounter);
    loadChildInto(_xml, "FinishLevelPanel", m_finishPanel);
    loadChildInto(_xml, "BuyStepsButton", m_buyStepsButton);
    m_startCounter->hide();
    m_finishPanel->hide();
    m_timeBar->disable();
    m_score = 0;
    update();
    TRACE_END("void cGame::loadXML(iXML* _xml)")
}

void cGame::loadBackNode(iXML* _root, UInt _index)
{
    TRACE_BEGIN
    iXML* back = nullptr;
    // The node's name carries the index, so 3 looks for "Back3". The search comes before
    // loadLevelBack discards anything, so a missing node leaves the present layers standing.
    if (!_root->get("Back" + toString(_index), back) || !back)
        throw cString("Back" + toString(_index) + " not found!");
    loadLevelBack(back);
    TRACE_END("void cGame::loadBackNode(iXML* _root, UInt _index)")
}

void cGame::loadLevelBack(iXML* _xml)
{
    TRACE_BEGIN
    for (cBack** layer : {&m_always, &m_disableOnPlay, &m_hideOnPlay})
        if (*layer)
        {
            // The pointer is cleared at once because the loop below may not replace it: a
            // background without that node would otherwise leave a pointer to a discarded layer
            // for onPlaying and onPause to use.
            discard(*layer, "cGame::loadLevelBack");
            *layer = nullptr;
        }
    const std::pair<const char*, cBack**> layers[] = {
        {"Always", &m_always}, {"HideOnPlay", &m_hideOnPlay}, {"DisableOnPlay", &m_disableOnPlay}};
    for (const auto& [name, layer] : layers)
    {
        iXML* node = nullptr;
        // Each layer is optional. One that is absent stays null, which is why onPlaying and
        // onPause test before use.
        if (!_xml->get(name, node) || !node)
            continue;
        *layer = new cBack(this);
        (*layer)->loadXML(node);
    }
    TRACE_END("void cGame::loadLevelBack(iXML* _xml)")
}

void cGame::changeBack(const UInt& _index)
{
    TRACE_BEGIN
    loadBackNode(cResourceManager::getInstance()->getXML("Game/game.xml"), _index);
    // Stored after the layers are loaded, so an exception that leaves the load also leaves the old
    // index in place.
    m_backIndex = _index;
    TRACE_END("void cGame::changeBack(const UInt& _index)")
}

void cGame::process()
{
    TRACE_BEGIN
    cBack::process();
    // startGame only raises this flag; the sound waits for the next processed frame. The flag
    // drops before the sound manager is looked up, so without a manager the sound is skipped
    // rather than retried each frame.
    if (m_startSoundPending)
    {
        m_startSoundPending = false;
        if (cGameSounds* sounds = cGameSounds::getInstance())
            sounds->playSoundOnce("StartLevel");
    }
    TRACE_END("void cGame::process()")
}

// Processing and the Escape binding follow the view's enabled state, and disabled() must undo both
// with the same arguments. OnButton relies on this: disabling the controller under the buy-steps
// panel also silences Escape.
void cGame::enabled()
{
    TRACE_BEGIN
    cBack::enabled();
    UI::addToProcess(this);
    if (cInput* input = cInput::getInstance())
        input->bind(ESCAPE, &cGame::OnEscape, this);
    TRACE_END("void cGame::enabled()")
}

void cGame::disabled()
{
    TRACE_BEGIN
    cBack::disabled();
    UI::removeFromProcess(this);
    if (cInput* input = cInput::getInstance())
        input->unbind(ESCAPE, {&cGame::OnEscape, this});
    TRACE_END("void cGame::disabled()")
}

// Covers the bars, the menu button, the texts and the board. The background layers, the
// count-down, the finish panel and the buy-steps button keep their own state.
void cGame::setUIVisible(const Bool& _visible)
{
    TRACE_BEGIN
    for (cView* view : std::initializer_list<cView*>{m_timeBar, m_progressBar, m_menuButton, m_scoreText, m_crystalsText, m_levelText})
        if (_visible)
            view->show();
        else
            view->hide();
    if (cBoard* board = cBoard::getInstance())
    {
        if (_visible)
            board->show();
        else
            board->hide();
    }
    TRACE_END("void cGame::setUIVisible(const Bool& _visible)")
}

void cGame::setScoreChangeTime(const Float& _seconds)
{
    m_scoreText->setChangeValueTime(_seconds);
}

Float cGame::getScoreChangeTime() const
{
    return m_scoreText->getChangeValueTime();
}

Vector2 cGame::getPositionOfProgress() const
{
    return m_progressBar->getPositionOfProgress();
}

Vector2 cGame::getTimeBarPosition() const
{
    return m_timeBar->getPosition();
}

UInt cGame::getCrystalsLeft() const
{
    return m_progressBar->getCrystalsLeft();
}

void cGame::decCrystalsLeft()
{
    m_progressBar->decCrystalsLeft();
}

Vector2 cGame::getPositionOfNextCrystal() const
{
    return m_progressBar->getPositionOfNextCrystal();
}

Bool cGame::showRedminer()
{
    return m_progressBar->showRedminer();
}

// An effect still running is left to play out, so a quick series of scores does not cut it back to
// its beginning each time.
void cGame::restartEffect(cPyroEffect* _effect)
{
    if (!_effect || _effect->isRunning())
        return;
    _effect->resetParticles();
    _effect->start(0.0f, false, nullptr, nullptr);
}

void cGame::addScore(const Long& _score)
{
    TRACE_BEGIN
    if (_score == 0)
        return;
    m_progressBar->addProgress(static_cast<Float>(_score));
    // The score is read back from the bar instead of being added up here, because the bar may
    // accept less than it was offered.
    setScoreAndUpdate(static_cast<Long>(m_progressBar->getProgress()));
    restartEffect(m_scoreEffect);
    const cBoard* board = cBoard::getInstance();
    // The board's finished state keeps points that arrive after the end from finishing the level a
    // second time. Without a board the aim alone decides.
    if (m_progressBar->isAimReached() && !(board && board->isFinished()))
        finishGame();
    TRACE_END("void cGame::addScore(const Long& _score)")
}

WString cGame::getActLevelText() const
{
    WString text = tableText(L"ActLevel", L"Act %1 \u00B7 Level %2");
    replaceAll(text, L"%1", toWString(m_act));
    replaceAll(text, L"%2", toWString(m_level));
    return text;
}

Long cGame::getScoreTaken(const Long& _score) const
{
    // The bar holds its progress at the next crystal not yet taken, and at the aim; the level's score is
    // the progress, truncated.
    const Float progress = m_progressBar->getProgress();
    // With progress 950, the next aim at 1000 and 80 points offered, the bar stops at 1000 and 50
    // are taken.
    const Float after = std::min(progress + static_cast<Float>(_score), m_progressBar->getNextAim());
    // Both ends are truncated before subtracting, so the result matches the change in the shown
    // score: from 99.5 to 100 it is 1, though the bar moves by only 0.5. The lower limit of 0
    // covers a next aim below the present progress.
    return std::max<Long>(static_cast<Long>(after) - static_cast<Long>(progress), 0);
}

void cGame::takeCrystal()
{
    TRACE_BEGIN
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("BreakCrystal");
    // The crystal is opened before its points are added. The bar holds at a crystal not yet taken,
    // so points added first would be cut off at that crystal.
    m_progressBar->openCrystall();
    update();
    restartEffect(m_crystalEffect);
    if (const cBalance* balance = cBalance::getInstance())
        addScore(static_cast<Long>(balance->getCrystalScore()));
    TRACE_END("void cGame::takeCrystal()")
}

void cGame::takeUnblock(const UInt& _block)
{
    TRACE_BEGIN
    if (const cBalance* balance = cBalance::getInstance())
        addScore(static_cast<Long>(balance->getUnblockScore(_block)));
    TRACE_END("void cGame::takeUnblock(const UInt& _block)")
}

void cGame::takeDestroy(UInt _level, UInt _upgrade)
{
    TRACE_BEGIN
    if (const cBalance* balance = cBalance::getInstance())
        addScore(static_cast<Long>(balance->getMatchScore(_level, _upgrade)));
    TRACE_END("void cGame::takeDestroy(UInt _level, UInt _upgrade)")
}

// Like takeDestroy, but scaled by a factor for the match's length. The product is truncated once,
// at the end: 25 points at a factor of 1.5 are 37.5 and score 37.
void cGame::takeMatch(UInt _length, UInt _level, UInt _upgrade)
{
    TRACE_BEGIN
    if (const cBalance* balance = cBalance::getInstance())
        addScore(static_cast<Long>(static_cast<Float>(balance->getMatchScore(_level, _upgrade)) *
                                   balance->getLongMatchScore(_length)));
    TRACE_END("void cGame::takeMatch(UInt _length, UInt _level, UInt _upgrade)")
}

void cGame::decStep()
{
    // The time bar's value is the budget of steps, so one step costs 1.
    TRACE_BEGIN
    m_timeBar->appendTime(-1.0f, false);
    TRACE_END("void cGame::decStep()")
}

void cGame::update()
{
    TRACE_BEGIN
    m_crystalsText->setText(toWString(getCrystalsLeft()));
    m_scoreText->setValue(static_cast<ULong>(getTotalScore()));
    TRACE_END("void cGame::update()")
}

Long cGame::getTotalScore() const
{
    const cPlayer* player = cPlayer::getInstance();
    if (!player)
        return m_score;
    // With 5000 in the player's total and 300 in the level, this gives 5300 during play. Once the
    // panel has paid the 300 into the total, adding m_score again would show them twice. Without a
    // player the level's own score is returned, paid or not.
    return (m_scorePaid ? 0 : m_score) + static_cast<Long>(player->getScores());
}

void cGame::setScoreAndUpdate(Long _score)
{
    setScore(_score);
    update();
}

// Needs the balance, which is used without a null test; player and board may be absent. The order
// matters: the stage is settled first, then the bars get the level's starting values, and only
// then may a save overwrite them.
void cGame::startGame(Bool _load)
{
    TRACE_BEGIN
    cBalance* balance = cBalance::getInstance();
    cPlayer* player = cPlayer::getInstance();
    balance->clearCompletionFlags();
    m_scorePaid = false;
    m_saveDropped = false;
    // Forgets what the previous level wrote, so that its bytes cannot pass for this level's last
    // saved state.
    m_written.clear();
    m_writtenWhole = false;
    m_boughtAtWrite = 0.0f;
    m_timeBar->clearComingTime();
    const Bool resume = _load && isSaveGameExist();
    if (resume && player)
        balance->randomStage = player->getLastRandomStage();
    else
    {
        // A new level stores its stage and background with the player at once; a later resume
        // reads them back from there, here and in upcomingBackIndex.
        const Int stage = balance->pickRandomStage();
        if (player)
        {
            player->setLastRandomStage(stage);
            player->setLastBackIndex(m_backIndex);
        }
    }

    // Act and completed levels are counted from 0, so a player with 6 levels complete sees level
    // 7.
    m_act = balance->getCurrentAct() + 1;
    m_level = (player ? player->getLevelsComplete() : 0) + 1;
    m_levelText->setText(getActLevelText());

    m_timeBar->setGoldTime(balance->getGoldTime());
    m_timeBar->setSilverTime(balance->getSilverTime());
    m_timeBar->setBronzeTime(balance->getBronzeTime());
    m_timeBar->setTime(balance->getStartTime());
    m_timeBar->getSunsText()->show();
    m_timeBar->disable();
    m_menuButton->enable();
    updateBuyStepsButton();

    m_progressBar->setProgress(0.0f);
    m_progressBar->setMaxProgress(static_cast<Float>(balance->getCurrentWinScores()));
    m_progressBar->pullAllCrystals();
    // Crystals are given as fractions of the win score, so the maximum has to be set first: 0.25
    // of 2000 puts one at 500. The old crystals were pulled above, or they would stay on the bar
    // beside the new ones.
    for (Float fraction : balance->getCrystals())
        m_progressBar->putCrystal(fraction * m_progressBar->getMaxProgress());

    if (resume)
    {
        // A save that cannot be loaded turns into a new level. The restart sets the bars afresh,
        // whatever the failed load left in them, and it cannot recurse further because false rules
        // out another resume.
        if (!loadGame())
        {
            startGame(false);
            return;
        }
        if (cBoard* board = cBoard::getInstance())
            board->fillLoad();
    }
    else if (cBoard* board = cBoard::getInstance())
        board->fillRandom(true);
    if (cBoard* board = cBoard::getInstance())
        board->fadeBoard(true);

    setScoreAndUpdate(static_cast<Long>(m_progressBar->getProgress()));
    if (resume)
        logToSyslog("Level resumed: score " + toString(m_score) + ", steps " +
                    toString(static_cast<Long>(m_timeBar->getTime())));
    m_startSoundPending = true;
    m_startCounter->start(&cGame::OnCounterFinish, this);
    TRACE_END("void cGame::startGame(Bool _load)")
}

void cGame::OnCounterFinish(void* _data)
{
    TRACE_BEGIN
    cGame* game = static_cast<cGame*>(_data);
    // The budget bar stays disabled through the count-down and is released here. The buy-steps
    // button is judged afterwards, as it depends on the menu button, a child of that bar.
    game->m_timeBar->enable();
    game->updateBuyStepsButton();
    game->setScoreAndUpdate(static_cast<Long>(game->m_progressBar->getProgress()));
    TRACE_END("void cGame::OnCounterFinish(void* _data)")
}

void cGame::finishGame()
{
    TRACE_BEGIN
    cBoard* board = cBoard::getInstance();
    // While the board is still starting, nothing is finished or disabled; a later addScore tests
    // the aim again.
    if (board && board->isStarting())
        return;
    if (board)
        board->finish(this);
    // With both buttons off, a decided level can be neither paused from the menu nor given more
    // steps. OnEscape and updateBuyStepsButton test the menu button, so they follow suit.
    m_buyStepsButton->disable();
    m_menuButton->disable();
    m_progressBar->playFullEffect();
    // The save stays until the finish panel has paid the level: a kill before that resumes the level
    // from its last settled move.
    TRACE_END("void cGame::finishGame()")
}

void cGame::OnFinishBoard(void* _data)
{
    TRACE_BEGIN
    if (iLevelPlay* level = iLevelPlay::getInstance())
        level->onFinishBoard(_data);
    TRACE_END("void cGame::OnFinishBoard(void* _data)")
}

void cGame::onFinishBoard(void*)
{
    TRACE_BEGIN
    cGame* game = this;
    // This only brings the background layers back to their resting look. It adds no pause key, so
    // isGameEnabled is unaffected.
    game->onPause();
    if (cBoard* board = cBoard::getInstance(); board && board->isFinished())
        board->fadeBoard(false);
    game->m_startCounter->hide();
    game->m_finishPanel->show();
    game->m_finishPanel->enable();
    game->m_finishPanel->startAnimation();
    // The panel has paid the level and written the profile: only now does the level's save go.
    deleteSaveGame();
    // The panel has paid the level's score into the player's total: the total shown here rolls up to
    // it (in the panel's count time) rather than stopping short of the time and sun bonuses.
    game->m_scorePaid = true;
    game->update();
    TRACE_END("void cGame::onFinishBoard(void* _data)")
}

void cGame::onPlaying()
{
    TRACE_BEGIN
    if (m_disableOnPlay)
        m_disableOnPlay->disable();
    if (m_hideOnPlay)
        m_hideOnPlay->hide();
    TRACE_END("void cGame::onPlaying()")
}

void cGame::onPause()
{
    TRACE_BEGIN
    if (m_disableOnPlay)
        m_disableOnPlay->enable();
    if (m_hideOnPlay)
        m_hideOnPlay->show();
    TRACE_END("void cGame::onPause()")
}

void cGame::setupEnabling(Bool _enabled, cView* _key)
{
    TRACE_BEGIN
    // Pauses nest: each view that pauses play holds it until that view resumes it, and play goes on only
    // once the last has; a resume by a view that never paused changes nothing.
    const auto held = std::find(m_enablingKeys.begin(), m_enablingKeys.end(), _key);
    if (_enabled && held != m_enablingKeys.end())
        m_enablingKeys.erase(held);
    else if (!_enabled && held == m_enablingKeys.end())
        m_enablingKeys.push_back(_key);
    const Bool enabled = m_enablingKeys.empty();
    // The count-down is matched to the pause on every call, before the early return below, so it
    // is corrected even when the overall state does not change. It is dimmed to 0.4 rather than
    // hidden while it waits.
    if (m_startCounter->isShown())
    {
        m_startCounter->setAlpha(enabled ? 1.0f : 0.4f);
        if (enabled && !m_startCounter->isEnabled())
            m_startCounter->enable();
        else if (!enabled && m_startCounter->isEnabled())
            m_startCounter->disable();
    }
    // A tip stays: it waits, unread, under what paused the level and comes back once that goes.
    if ((m_enabledState != 0.0f) == enabled)
        return;
    // Reached only when play really stops or resumes. If a second view pauses an already paused
    // level, the board does not slide away again.
    m_enabledState = enabled ? 1.0f : 0.0f;
    showBoard(enabled);
    updateBuyStepsButton();
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->stopLooped();
    TRACE_END("void cGame::setupEnabling(Bool _enabled, cView* _key)")
}

void cGame::updateBuyStepsButton()
{
    // Live exactly while play runs and the Menu is: not in the count-down, nor once the level is decided.
    const Bool live = m_enablingKeys.empty() && m_menuButton->isEnabled();
    if (live && !m_buyStepsButton->isEnabled())
        m_buyStepsButton->enable();
    else if (!live && m_buyStepsButton->isEnabled())
        m_buyStepsButton->disable();
}

Bool cGame::isPausedBy(const cView* _key) const
{
    return std::find(m_enablingKeys.begin(), m_enablingKeys.end(), _key) != m_enablingKeys.end();
}

// Pausing restores the background layers, but resuming only slides the board in; the layers change
// back when onPlaying is called.
void cGame::showBoard(Bool _showing)
{
    TRACE_BEGIN
    if (!_showing)
        onPause();
    if (cBoard* board = cBoard::getInstance())
        board->slideBoard(_showing);
    TRACE_END("void cGame::showBoard(Bool _showing)")
}

void cGame::OnCloseSubwindow(void* _data)
{
    TRACE_BEGIN
    if (cGame* game = getInstance())
        game->setupEnabling(true, static_cast<cView*>(_data));
    TRACE_END("void cGame::OnCloseSubwindow(void* _data)")
}

void cGame::openMenu()
{
    TRACE_BEGIN
    cGameMenu* menu = cGameMenu::getInstance();
    if (!menu)
        return;
    // The menu is both the callback's data and the pause key. OnCloseSubwindow hands that data to
    // setupEnabling, and a key other than the one added below would leave the level paused.
    menu->showModal(nullptr, &cGame::OnCloseSubwindow, menu);
    setupEnabling(false, menu);
    TRACE_END("void cGame::openMenu()")
}

void cGame::OnButton(cView* _sender)
{
    TRACE_BEGIN
    cGame* game = getInstance();
    if (!game)
        return;
    cGameMenu* menu = cGameMenu::getInstance();
    if (_sender == game->m_menuButton)
    {
        // An open menu that takes input ignores the click. One that is shown but disabled, and
        // still holds the pause, is closed by it; in the remaining cases the menu opens.
        if (menu && menu->isShown() && menu->isEnabled())
            return;
        if (menu && menu->isShown() && game->isPausedBy(menu))
        {
            menu->close();
            return;
        }
        game->openMenu();
    }
    else if (_sender == game->m_buyStepsButton)
    {
        if ((menu && menu->isShown()) || game->m_finishPanel->isShown())
            return;
        game->m_buyStepsPanel->showTransparently();
        game->m_buyStepsPanel->setOnClose(&cGame::onBuyStepsPanelCancel);
        // This is not the keyed pause: m_enablingKeys stays as it is, and the controller itself is
        // disabled until the panel's close handler enables it again.
        game->disable();
    }
    TRACE_END("void cGame::OnButton(cView* _sender)")
}

void cGame::onBuyStepsPanelCancel()
{
    TRACE_BEGIN
    if (cGame* game = getInstance())
        game->enable();
    TRACE_END("void cGame::onBuyStepsPanelCancel()")
}

void cGame::OnEscape(cView* _sender)
{
    TRACE_BEGIN
    cGame* game = dynamic_cast<cGame*>(_sender);
    const cBoard* board = cBoard::getInstance();
    // Escape opens the menu only while play is unpaused, the menu button works and the board, if
    // there is one, is enabled. The cast gives null for a sender that is not the controller.
    if (!game || !game->isGameEnabled() || !game->m_menuButton->isEnabled() || (board && !board->isEnabled()))
        return;
    game->openMenu();
    TRACE_END("void cGame::OnEscape(cView* _sender)")
}
