/*
 * Records the result of a finished level and then plays it back to the player. startAnimation
 * works out the score, suns and stars, hands them to the balance and only then starts the show.
 * One task counts the score up; the next ones drain the time bar band by band, and each band's end
 * reveals a sun with its stars and scores until chooseBand finds no further band. m_finished is
 * the flag the tasks share: once a skip sets it, they end at their next turn and the remaining
 * steps run without waiting. The panel is locked from the start of the animation until
 * finishAnimation.
 */
#include "src/Game/FinishLevelPanel.h"

#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/Border.h"
#include "engine/UI/Picture.h"
#include "engine/UI/PyroEffect.h"
#include "src/Common/Shell.h"
#include "src/Common/Balance.h"
#include "src/Common/CurrencyText.h"
#include "src/Common/GameSounds.h"
#include "src/Common/HeartsButton.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/MaskedFlareEffect.h"
#include "src/Game/Game.h"
#include "src/Game/ProgressBar.h"
#include "src/Game/TimeBar.h"
#include "src/Tutorial/Tutorials.h"

#include <algorithm>

using namespace Engine;

namespace
{
/// A medal's stars, bonus stars and bonus scores; sun 1 is bronze, 2 silver, 3 gold.
struct sMedal
{
    ULong stars = 0;
    ULong bonusStars = 0;
    ULong bonusScores = 0;
};

// Any value other than 1 or 2 gives gold, 0 included, so a caller handles "no sun" itself. The
// balance must exist.
sMedal medalOf(UInt _sun)
{
    const cBalance* b = cBalance::getInstance();
    switch (_sun)
    {
    case 1:
        return {b->getLevelBronzeStars(), b->getLevelBronzeBonusStars(), b->getLevelBronzeBonusScores()};
    case 2:
        return {b->getLevelSilverStars(), b->getLevelSilverBonusStars(), b->getLevelSilverBonusScores()};
    default:
        return {b->getLevelGoldStars(), b->getLevelGoldBonusStars(), b->getLevelGoldBonusScores()};
    }
}

/// The medal's stars with its bonus scaled by the band's fill, as the last sun of a result pays.
ULong lastSunStars(const sMedal& _medal, Float _percentage)
{
    // With 10 stars, a bonus of 4 and a fill of 0.5 this pays 4 * 0.5 + 10 = 12; the cast drops
    // any fraction.
    return static_cast<ULong>(static_cast<Float>(_medal.bonusStars) * _percentage + static_cast<Float>(_medal.stars));
}

// Null outside a level, which each caller has to check.
cTimeBar* timeBar()
{
    cGame* game = cGame::getInstance();
    return game ? game->getTimeBar() : nullptr;
}

Bool isPlaying(sSoundInstance* _sound)
{
    const cSoundMixer* mixer = cSoundMixer::getInstance();
    return _sound && mixer && mixer->isPlaying(_sound);
}

void stopSound(sSoundInstance* _sound)
{
    if (cSoundMixer* mixer = cSoundMixer::getInstance(); _sound && mixer)
        mixer->stop(_sound);
}

void stopLooped()
{
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->stopLooped();
}

sSoundInstance* makeSound(const char* _name, Bool _loop)
{
    cGameSounds* sounds = cGameSounds::getInstance();
    return sounds ? sounds->createSound(_name, _loop, false) : nullptr;
}

cPyroEffect* makeEffect(const String& _id)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    return effects ? effects->createEffect<cPyroEffect>(_id) : nullptr;
}
} // namespace

cFinishLevelPanel::cFinishLevelPanel(cView* _parent) : cDialog(_parent)
{
    TRACE_BEGIN
    m_heartsButton = cHeartsButton::getInstance();
    if (m_heartsButton)
    {
        const Float deep = m_heartsButton->getDeep();
        m_heartsButton->setParent(this);
        // Put back after the change of parent, so that the move leaves the button's depth as it
        // was.
        m_heartsButton->setDeep(deep);
    }
    else
        m_heartsButton = new cHeartsButton(this);
    m_heartsButton->setOnClick(&cFinishLevelPanel::OnButton);
    m_scoresText = new cCurrencyText(this);
    m_starsText = new cCurrencyText(this);
    for (cPicture*& sun : m_sunPictures)
        sun = new cPicture(this);
    m_scoresBack = new cPicture(this);
    m_scoresIco = new cPicture(this);
    m_heart = new cPicture(this);
    TRACE_END("cFinishLevelPanel::cFinishLevelPanel(cView* _parent)")
}

cFinishLevelPanel::~cFinishLevelPanel() noexcept(false)
{
    TRACE_BEGIN
    dropSoundInstance(m_scoresSound);
    dropSoundInstance(m_timeSpendSound);
    TRACE_END("cFinishLevelPanel::~cFinishLevelPanel()")
}

void cFinishLevelPanel::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    // The lives button came with its own layout's place; placing the panel would carry it along.
    const Vector2 heartsPosition = m_heartsButton->getPosition();
    cDialog::loadXML(_xml);
    m_heartsButton->setPosition(heartsPosition);
    // The level's own place for it: clear of the board's cells, where a click meant for a stone as the
    // level ends would leave the level.
    Vector2 levelPlace;
    if (readAttribute(_xml, L"HeartsPosition", levelPlace))
        m_heartsButton->setPosition(levelPlace);
    readAttribute(_xml, L"ScoresTime", m_scoresTime);
    readAttribute(_xml, L"StarsTime", m_starsTime);
    readAttribute(_xml, L"TimeTime", m_timeTime);
    readAttribute(_xml, L"StarsSpeed", m_starsSpeed);
    readAttribute(_xml, L"ScoresSpeed", m_scoresSpeed);
    readAttribute(_xml, L"TimeSpeed", m_timeSpeed);
    readAttribute(_xml, L"ScoreSndTiming", m_scoreSndTiming);
    readAttribute(_xml, L"StarsSndTiming", m_starsSndTiming);
    loadChildInto(_xml, "ScoresText", m_scoresText);
    loadChildInto(_xml, "StarsText", m_starsText);
    loadChildInto(_xml, "Sun1", m_sunPictures[0]);
    loadChildInto(_xml, "Sun2", m_sunPictures[1]);
    loadChildInto(_xml, "Sun3", m_sunPictures[2]);
    loadChildInto(_xml, "Heart", m_heart);
    m_heart->hide();
    loadChildInto(_xml, "ScoresBack", m_scoresBack);
    loadChildInto(_xml, "ScoresIco", m_scoresIco);
    m_sunsFlare = new cMaskedFlareEffect(this);
    loadChildInto(_xml, "SunsFlareEffect", m_sunsFlare);

    const cGame* game = cGame::getInstance();
    // Without a level the first background is used; a layout that has no node for the index, such
    // as "Back2", simply gets none.
    const UInt backIndex = game ? const_cast<cGame*>(game)->getBackIndex() : 1;
    iXML* backNode = nullptr;
    if (_xml->get("Back" + toString(backIndex), backNode) && backNode)
    {
        m_back = new cBorder(this);
        m_back->loadXML(backNode);
    }

    for (UInt i = 0; i < m_sunPictures.size(); ++i)
    {
        cPicture* sun = m_sunPictures[i];
        // Each sun has a glow of its own, "SunGlow1" to "SunGlow3", and the same sparkles.
        const String ids[] = {"SunGlow" + toString(i + 1), "SunSparcles"};
        for (UInt k = 0; k < 2; ++k)
        {
            cPyroEffect* effect = makeEffect(ids[k]);
            if (!effect)
                continue;
            effect->setParent(sun);
            effect->setPosition(sun->getPosition());
            effect->enable();
            effect->show();
            // Two slots per sun: the second sun, i = 1, fills slots 2 and 3. revealSun uses the
            // same formula and starts the effects, which are only placed and shown here.
            m_sunEffects[i * 2 + k] = effect;
        }
    }

    // Instances from an earlier load are given up before their pointers are overwritten.
    dropSoundInstance(m_scoresSound);
    dropSoundInstance(m_timeSpendSound);
    // The score sound is a single tick that countScore restarts at intervals; the drain sound
    // loops until the band ends.
    m_scoresSound = makeSound("LevelFinishScoresGet", false);
    m_timeSpendSound = makeSound("LevelFinishTimeSpend", true);
    m_starsText->setChangeSound(makeSound("LevelFinishStarsGet", false), m_starsSndTiming);
    TRACE_END("void cFinishLevelPanel::loadXML(iXML* _xml)")
}

void cFinishLevelPanel::process()
{
    TRACE_BEGIN
    cDialog::process();
    // The second base has its own per-frame work, which cDialog::process does not reach.
    cPersonage::process();
    TRACE_END("void cFinishLevelPanel::process()")
}

void cFinishLevelPanel::hid()
{
    TRACE_BEGIN
    cDialog::hid();
    // A panel hidden in the middle of the animation must not leave a looped sound behind.
    stopLooped();
    TRACE_END("void cFinishLevelPanel::hid()")
}

// Tries the best result first. With bronze 10, silver 20 and a display time of 8, a time of 20
// gives 3 suns, 12 gives 2 and 5 gives 1. The lower two results also need the next mark to lie
// above the display time: at a display time of 15, a time of 5 gives 0. chooseBand repeats these
// conditions, so the two must change together.
UInt cFinishLevelPanel::countSuns(Float _time, Float _display, Float _bronze, Float _silver)
{
    if (_time >= _silver)
        return 3;
    if (_time >= _bronze && _silver > _display)
        return 2;
    if (_time >= 0.0f && _bronze > _display)
        return 1;
    return 0;
}

void cFinishLevelPanel::startAnimation()
{
    TRACE_BEGIN
    cBalance* balance = cBalance::getInstance();
    cTimeBar* bar = timeBar();
    if (cTutorials* tutorials = cTutorials::getInstance())
        tutorials->clear();
    m_finished = false;
    m_starsText->setCurrent(0);
    m_starsText->setValue(0);

    m_winScores = static_cast<Long>(balance->getCurrentWinScores());
    m_shownScore = static_cast<Float>(m_winScores);
    const Float startTime = balance->getStartTime();
    // The level's score per unit of start time; a start time of 0 gives no time bonus instead of a
    // division by zero.
    const Float rate = startTime > 0.0f ? static_cast<Float>(m_winScores) / startTime : 0.0f;
    const Float time = bar ? std::max(bar->getTime(), 0.0f) : 0.0f;
    // The save's reader bounds the budget, but a balance with a tiny start time still gives a steep rate:
    // the bonus stays well inside a Long, whatever the two make.
    const Long timeBonus = static_cast<Long>(std::min(static_cast<Double>(time) * rate, 1.0e18));
    // The normal bonus is paid on every result: counted with the time bonus, the panel ends on the score
    // the player's total grows by.
    const Long normalBonus = static_cast<Long>(balance->getLevelNormalBonusScores());
    // Scores of 6000 with a start time of 60 make a rate of 100; 15 left add 1500, and a normal
    // bonus of 500 brings the target to 8000. The suns' scores come on top later.
    m_targetScore = m_winScores + timeBonus + normalBonus;
    if (m_scoresTime > 0.0f)
    {
        if (cGame* game = cGame::getInstance())
            game->setScoreChangeTime(m_scoresTime);
        // The speed follows from the scores won, not from the bonus being counted: 6000 in 2
        // seconds is 3000 per second, so a bonus of 2000 takes about 0.67 seconds.
        m_scoresSpeed = static_cast<Float>(m_winScores) / m_scoresTime;
    }
    // Taken now, as the drain will change the bar and the last sun's stars depend on this fill.
    m_timePercentage = bar ? bar->getTimePercentage() : 0.0f;
    // The panel drains what is left of the budget into the score: the dial's suns no longer tell the result.
    if (bar)
        bar->getSunsText()->hide();
    m_sunIndex = 0;
    m_dropValue = m_dropTarget = time;
    // Settled before the drain starts; counting later would see a bar already partly emptied.
    m_suns = bar ? countSuns(bar->getTime(), bar->getDisplayTime(), bar->getBronzeTime(), bar->getSilverTime()) : 0;

    // The index is unsigned, so the test comes before the decrement and the loop ends cleanly at
    // 0.
    for (UInt i = m_sunPictures.size(); i-- > 0;)
        m_sunPictures[i]->hide();
    // Released by finishAnimation, which both a full run and a skip reach.
    lock();

    // The result is recorded at once: skipping or leaving the panel changes nothing of it.
    if (m_suns > 3)
        throw cString("Suns count not valid!");
    // Each sun's stars and scores as the level played pays them: recording a gold result raises the
    // difficulty, which a bonus by difficulty would count once more if the suns asked for it later.
    ULong scores = static_cast<ULong>(m_targetScore);
    for (UInt sun = 1; sun <= m_sunPictures.size(); ++sun)
    {
        const sMedal values = medalOf(sun);
        // Only the last sun earned has its bonus scaled by the fill; the ones before it show their
        // full bonus. With 2 suns, bronze shows all its stars and silver the scaled amount.
        m_sunStars[sun - 1] = sun == m_suns ? lastSunStars(values, m_timePercentage) : values.stars + values.bonusStars;
        m_sunScores[sun - 1] = values.bonusScores;
        // Scores add up over the suns earned: bonuses of 100, 200 and 300 with 2 suns add 300.
        // revealSun adds the same values one by one, so the panel ends on the recorded score.
        if (sun <= m_suns)
            scores += values.bonusScores;
    }
    // Stars do not add up: the last sun's amount is the whole payment, and a result without suns
    // pays the normal stars.
    const ULong stars = m_suns == 0 ? balance->getLevelNormalStars() : m_sunStars[m_suns - 1];
    balance->completeLevel(scores, stars, m_suns);

    cTask* task = new cTask();
    task->onProcess = &cFinishLevelPanel::taskFillScoresProc;
    task->onFinish = &cFinishLevelPanel::taskFillScoresEnd;
    task->data = this;
    setTask(task);
    TRACE_END("void cFinishLevelPanel::startAnimation()")
}

// Moves the shown score on by one frame and returns true once it has reached the target. The fill
// task uses that as its end; the drain task calls it to catch up after a sun raised the target.
Bool cFinishLevelPanel::countScore(Float _dt)
{
    TRACE_BEGIN
    m_soundTimer += _dt;
    m_shownScore += _dt * m_scoresSpeed;
    // The sound restarts at most once per m_scoreSndTiming, however many frames pass.
    if (m_soundTimer > m_scoreSndTiming)
    {
        m_soundTimer = 0.0f;
        restartSoundInstance(m_scoresSound);
    }
    // The last frame would overshoot the target without this.
    m_shownScore = std::min(m_shownScore, static_cast<Float>(m_targetScore));
    m_scoresText->setValue(static_cast<ULong>(m_shownScore));
    return !(m_shownScore < static_cast<Float>(m_targetScore));
    TRACE_END("Bool cFinishLevelPanel::countScore(Float _dt)")
}

Bool cFinishLevelPanel::taskFillScoresProc(void* _data)
{
    TRACE_BEGIN
    cFinishLevelPanel* panel = static_cast<cFinishLevelPanel*>(_data);
    // After a skip the task ends without counting; taskFillScoresEnd then sets the final values.
    if (panel->m_finished)
        return true;
    const Bool done = panel->countScore(cTimer::getInstance()->getFrameTime());
    cGame* game = cGame::getInstance();
    cProgressBar* progress = game ? game->getProgressBar() : nullptr;
    // With no bonus at all the share below would divide by zero.
    if (progress && panel->m_targetScore > panel->m_winScores)
    {
        const Float f = (panel->m_shownScore - static_cast<Float>(panel->m_winScores)) /
                        static_cast<Float>(panel->m_targetScore - panel->m_winScores);
        // The share of the bonus already counted empties the bar: from 6000 to 8000, a shown 7000
        // gives f = 0.5 and halves what is left. The factor applies to the current progress, so
        // the fall speeds up over the frames and reaches 0 at f = 1.
        progress->setProgress((1.0f - f) * progress->getProgress());
    }
    return done;
    TRACE_END("Bool cFinishLevelPanel::taskFillScoresProc(void* _data)")
}

void cFinishLevelPanel::taskFillScoresEnd(void* _data)
{
    TRACE_BEGIN
    cFinishLevelPanel* panel = static_cast<cFinishLevelPanel*>(_data);
    cGame* game = cGame::getInstance();
    if (cProgressBar* progress = game ? game->getProgressBar() : nullptr)
        progress->setProgress(0.0f);
    // Sets the exact end values, since a skip arrives here before the count is through.
    panel->m_shownScore = static_cast<Float>(panel->m_targetScore);
    panel->m_scoresText->setValue(static_cast<ULong>(panel->m_targetScore));
    // The normal stars come first; each sun revealed later replaces them with its own amount.
    panel->m_targetStars = cBalance::getInstance()->getLevelNormalStars();
    panel->m_starsText->setValue(panel->m_targetStars);
    // No first band means no suns, as the conditions match countSuns. The end step then only
    // empties the bar and finishes.
    if (!panel->chooseBand(true))
    {
        panel->m_dropTarget = 0.0f;
        taskDropTimeEnd(panel);
        return;
    }
    // After a skip the band ends run directly, with no drain task between them.
    if (panel->m_finished)
        taskDropTimeEnd(panel);
    else
        panel->startDrainTask();
    TRACE_END("void cFinishLevelPanel::taskFillScoresEnd(void* _data)")
}

// Sets the next mark to drain to and the speed, or returns false when nothing is left. With bronze
// 10, silver 20, gold 30 and a display time below 10, a time of 25 drains to 20, then 10, then 0:
// three band ends for three suns. A time of 15 goes to 10 and then 0, for two.
Bool cFinishLevelPanel::chooseBand(Bool _first)
{
    TRACE_BEGIN
    const cTimeBar* bar = timeBar();
    if (!bar)
        return false;
    const Float t = bar->getTime(), d = bar->getDisplayTime();
    const Float b = bar->getBronzeTime(), s = bar->getSilverTime(), g = bar->getGoldTime();
    Float width;
    if (t >= s)
    {
        // The first drain runs from the time down to the silver mark; later ones go band by band.
        m_dropTarget = _first ? s : b;
        // A full band takes m_timeTime, a partly filled one less: from 25 with silver 20 and gold
        // 30 the width is 10, so 2 seconds give a speed of 5 and the drain to 20 lasts 1 second. A
        // time above gold widens the band instead.
        width = _first ? std::max(t, g) - s : s - b;
    }
    else if (t >= b && s > d)
    {
        m_dropTarget = _first ? b : 0.0f;
        width = _first ? s - b : b;
    }
    else if (_first && t >= 0.0f && b > d)
    {
        m_dropTarget = 0.0f;
        width = b;
    }
    else
        return false;
    // With a bronze mark of 0 or below a band can end where the drain stands already; it would be
    // chosen again and again. Only a band that moves the bar down counts after the first one.
    if (!_first && !(m_dropTarget < m_dropValue))
        return false;
    // Without a band duration the speed from the layout stays in force.
    if (m_timeTime > 0.0f)
        m_timeSpeed = width / m_timeTime;
    return true;
    TRACE_END("Bool cFinishLevelPanel::chooseBand(Bool _first)")
}

void cFinishLevelPanel::startDrainTask()
{
    cTask* task = new cTask();
    task->onProcess = &cFinishLevelPanel::taskDropTimeProc;
    task->onFinish = &cFinishLevelPanel::taskDropTimeEnd;
    task->data = this;
    setTask(task);
}

Bool cFinishLevelPanel::taskDropTimeProc(void* _data)
{
    TRACE_BEGIN
    cFinishLevelPanel* panel = static_cast<cFinishLevelPanel*>(_data);
    if (panel->m_finished)
        return true;
    const Float dt = cTimer::getInstance()->getFrameTime();
    // Covers the first frame of a drain as well as a sound that stopped on the way.
    if (!isPlaying(panel->m_timeSpendSound))
        restartSoundInstance(panel->m_timeSpendSound);
    panel->m_soundTimer += dt;
    if (panel->m_dropTarget <= panel->m_dropValue)
    {
        panel->m_dropValue -= panel->m_timeSpeed * dt;
        // Stops exactly on the mark. The bar itself is set in taskDropTimeEnd, as this return
        // skips the update below.
        if (panel->m_dropValue <= panel->m_dropTarget)
        {
            panel->m_dropValue = panel->m_dropTarget;
            stopSound(panel->m_timeSpendSound);
            return true;
        }
    }
    // The fill task has already reached its target, but each revealed sun raises it; the drain
    // counts that difference up alongside.
    if (panel->m_shownScore < static_cast<Float>(panel->m_targetScore))
    {
        // countScore adds the frame's sound time again: take this frame's back first.
        panel->m_soundTimer -= dt;
        panel->countScore(dt);
    }
    if (cTimeBar* bar = timeBar())
        if (panel->m_dropValue != std::max(bar->getTime(), 0.0f))
            bar->setTime(panel->m_dropValue);
    return false;
    TRACE_END("Bool cFinishLevelPanel::taskDropTimeProc(void* _data)")
}

// Shows the next sun and credits what it pays. The caller makes sure that m_sunIndex is below
// m_suns.
void cFinishLevelPanel::revealSun()
{
    TRACE_BEGIN
    cPicture* sun = m_sunPictures[m_sunIndex];
    if (sun->isShown())
        return;
    sun->show();
    if (cPyroEffect* appearing = makeEffect("SunAppearing"))
    {
        appearing->setParent(this);
        appearing->setPosition(sun->getPosition());
        appearing->enable();
        appearing->show();
        appearing->start(0.0f, true, nullptr, nullptr);
    }
    for (UInt k = 0; k < 2; ++k)
        if (cPyroEffect* effect = m_sunEffects[m_sunIndex * 2 + k])
        {
            effect->resetParticles();
            effect->start(0.0f, false, nullptr, nullptr);
        }
    const UInt medal = m_sunIndex + 1;
    // Replaces the stars shown so far, while the scores below are added to the target.
    m_targetStars = m_sunStars[m_sunIndex];
    m_starsText->setValue(m_targetStars);
    m_targetScore += static_cast<Long>(m_sunScores[m_sunIndex]);
    m_scoresText->setValue(static_cast<ULong>(m_targetScore));
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("LevelFinishSunGet" + toString(medal));
    ++m_sunIndex;
    TRACE_END("void cFinishLevelPanel::revealSun()")
}

void cFinishLevelPanel::taskDropTimeEnd(void* _data)
{
    TRACE_BEGIN
    cFinishLevelPanel* panel = static_cast<cFinishLevelPanel*>(_data);
    // A skip runs every remaining band end here at once; each round moves the bar down or stops.
    for (;;)
    {
        panel->m_starsText->setValue(panel->m_targetStars);
        if (panel->m_sunIndex < panel->m_suns)
            panel->revealSun();
        // The bar must stand on the mark before chooseBand runs, because it reads the bar's time
        // to pick the next band.
        panel->m_dropValue = panel->m_dropTarget;
        if (cTimeBar* bar = timeBar())
            bar->setTime(panel->m_dropValue);
        if (!panel->chooseBand(false))
        {
            panel->m_dropTarget = 0.0f;
            panel->finishAnimation();
            return;
        }
        // In normal play one band end is handled per call, and the next band gets a task of its
        // own. After a skip the loop goes on.
        if (!panel->m_finished)
            break;
    }
    if (panel->m_dropTarget < panel->m_dropValue)
        restartSoundInstance(panel->m_timeSpendSound);
    panel->startDrainTask();
    TRACE_END("void cFinishLevelPanel::taskDropTimeEnd(void* _data)")
}

void cFinishLevelPanel::finishAnimation()
{
    TRACE_BEGIN
    if (m_finished)
        return;
    m_finished = true;
    m_shownScore = static_cast<Float>(m_targetScore);
    stopLooped();
    unlock();
    TRACE_END("void cFinishLevelPanel::finishAnimation()")
}

// Skips the animation instead of closing the panel; once it has finished, Escape does nothing
// here.
void cFinishLevelPanel::closedByEscape()
{
    TRACE_BEGIN
    if (m_finished)
        return;
    finishAnimation();
    // The displayed numbers jump to their values instead of counting on.
    m_scoresText->setCurrent(m_scoresText->getValue());
    m_starsText->setCurrent(m_starsText->getValue());
    // Takes the skip up at once rather than with the next frame.
    process();
    TRACE_END("void cFinishLevelPanel::closedByEscape()")
}

void cFinishLevelPanel::closedByMouse()
{
    closedByEscape();
}

void cFinishLevelPanel::saveAndContinue()
{
    TRACE_BEGIN
    if (iShell* application = iShell::getInstance())
        application->startModule(eModuleId::Shop);
    TRACE_END("void cFinishLevelPanel::saveAndContinue()")
}

void cFinishLevelPanel::replay()
{
    TRACE_BEGIN
    close();
    if (cGame* game = cGame::getInstance())
        game->startGame(false);
    TRACE_END("void cFinishLevelPanel::replay()")
}

void cFinishLevelPanel::OnButton(cView* _self)
{
    TRACE_BEGIN
    if (cTutorials* tutorials = cTutorials::getInstance())
        tutorials->clear();
    cFinishLevelPanel* panel = _self ? dynamic_cast<cFinishLevelPanel*>(_self->getParent()) : nullptr;
    if (panel && _self == panel->m_heartsButton)
        panel->saveAndContinue();
    TRACE_END("void cFinishLevelPanel::OnButton(cView* _self)")
}
