/*
 * Holds the level's progress back at the next closed crystal: setProgress() cuts a value at that
 * socket's mark until openCrystall() moves on, and at the aim once the last is open. This rests on
 * sockets sorted by value, with m_openedCrystals counting the open ones from the front.
 * fillLevel() gives the height for sockets, bubbles and text alike, so the aim has to be set
 * before crystals are put, and both before load(). process() drives the crystal wave and fades the
 * texts.
 */
#include "src/Game/ProgressBar.h"

#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Progress.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextLine.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/SaveRecord.h"
#include "src/Tutorial/Tutorials.h"

#include <algorithm>

using namespace Engine;

namespace
{
// Null without an effects manager, so callers test the result and go on without the effect.
cPyroEffect* makeEffect(const char* _id)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    return effects ? effects->createEffect<cPyroEffect>(_id) : nullptr;
}

/// Shows a one-shot effect of the manager's at _at; it removes itself at its end.
void playOnce(const char* _id, const Vector2& _at, cView* _parent)
{
    cPyroEffect* effect = makeEffect(_id);
    if (!effect)
        return;
    if (_parent)
        effect->setParent(_parent);
    effect->setPosition(_at);
    effect->enable();
    effect->show();
    effect->start(0.0f, true, nullptr, nullptr);
}

// Every crystal of every bar counts down this one clock, so the crystal whose turn finds it run out
// is the one that flares.
Float s_flareCountdown = 0.0f;
// The period comes from the layout, so the first crystal processed sets the clock, not the
// initializer.
Bool s_flareStarted = false;
// Likewise one wave clock for every bar: it starts with the first bar's first frame and runs on from
// one level's bar to the next, so a new level joins the wave where it is.
Float s_waveTimer = 0.0f;
Bool s_waveStarted = false;
} // namespace

cProgressBar::cBarCrystal::cBarCrystal(cView* _parent) : cButtonPrototype(_parent)
{
    TRACE_BEGIN
    m_flare = makeEffect("BarCrystalFlareEffect");
    if (m_flare)
    {
        m_flare->setParent(this);
        m_flare->setRenderType(getRenderType());
        m_flare->enable();
        m_flare->setPosition(getPosition());
    }
    TRACE_END("cProgressBar::cBarCrystal::cBarCrystal(cView* _parent)")
}

cProgressBar::cBarCrystal::cBarCrystal(const cBarCrystal& _source)
    : cButtonPrototype(_source), m_flarePeriod(_source.m_flarePeriod)
{
    TRACE_BEGIN
    if (_source.m_flare)
    {
        // Each copy needs a flare of its own, since an effect is placed under one crystal. It
        // stays hidden until process() starts it.
        m_flare = new cPyroEffect(*_source.m_flare);
        m_flare->setParent(this);
        m_flare->enable();
        m_flare->hide();
        m_flare->setPosition(getPosition());
    }
    TRACE_END("cProgressBar::cBarCrystal::cBarCrystal(const cBarCrystal& _source)")
}

void cProgressBar::cBarCrystal::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cButtonPrototype::loadXML(_xml);
    readAttribute(_xml, L"FlarePeriod", m_flarePeriod);
    TRACE_END("void cProgressBar::cBarCrystal::loadXML(iXML* _xml)")
}

void cProgressBar::cBarCrystal::play()
{
    PlayAnimation = true;
}

void cProgressBar::cBarCrystal::hovered()
{
    TRACE_BEGIN
    cButtonPrototype::hovered();
    play();
    TRACE_END("void cProgressBar::cBarCrystal::hovered()")
}

void cProgressBar::cBarCrystal::onAnimationEnd()
{
    // Rewinding lets the next play() start from the beginning and lets process() see frame 0
    // again, which it needs for a flare.
    setAnimPosition(0.0f);
    PlayAnimation = false;
}

void cProgressBar::cBarCrystal::process()
{
    TRACE_BEGIN
    cButtonPrototype::process();
    if (!s_flareStarted)
    {
        s_flareStarted = true;
        s_flareCountdown = m_flarePeriod;
    }
    // Each crystal processed takes the frame time off, so more crystals run the clock faster: 5 of
    // them at 0.02 s a frame take 0.1 s, and a period of 2 s passes in about 20 frames.
    s_flareCountdown -= cTimer::getInstance()->getFrameTime();
    // A crystal in the middle of its animation does not flare. The countdown then stays at or
    // below zero, and the next idle crystal processed takes the turn.
    if (s_flareCountdown <= 0.0f && getAnimFrame() == 0 && !PlayAnimation)
    {
        s_flareCountdown = m_flarePeriod;
        if (m_flare)
        {
            m_flare->resetParticles();
            m_flare->show();
            m_flare->start(0.0f, false, nullptr, nullptr);
        }
    }
    TRACE_END("void cProgressBar::cBarCrystal::process()")
}

cProgressBar::cCrystalSocket::cCrystalSocket(cView* _parent) : cPicture(_parent), m_crystal(new cBarCrystal(this)) {}

cProgressBar::cCrystalSocket::cCrystalSocket(const cCrystalSocket& _source)
    : cPicture(_source), m_value(_source.m_value), m_crystal(new cBarCrystal(*_source.m_crystal))
{
    TRACE_BEGIN
    m_crystal->setParent(this);
    // A new socket is empty; showCrystal() fills it when its turn comes.
    m_crystal->hide();
    TRACE_END("cProgressBar::cCrystalSocket::cCrystalSocket(const cCrystalSocket& _source)")
}

void cProgressBar::cCrystalSocket::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    loadChildInto(_xml, "Crystal", m_crystal);
    TRACE_END("void cProgressBar::cCrystalSocket::loadXML(iXML* _xml)")
}

void cProgressBar::cCrystalSocket::showCrystal()
{
    TRACE_BEGIN
    playOnce("ProgressBarCrystal", getPosition(), nullptr);
    m_crystal->show();
    TRACE_END("void cProgressBar::cCrystalSocket::showCrystal()")
}

cProgressBar::cProgressBar(cView* _parent)
    : cBack(_parent), m_progressText(nullptr), m_aimText(nullptr), m_progress(nullptr), m_socketPrototype(nullptr)
{
    TRACE_BEGIN
    m_socketPrototype = new cCrystalSocket(this);
    m_progress = new cProgressFloat(this);
    m_aimText = new cTextLine(this);
    m_progressText = new cTextLine(this);
    m_bubbles = makeEffect("ProgressBarBurbles");
    if (m_bubbles)
    {
        m_bubbles->setParent(this);
        // fillLevel() reads m_progress, so the bar has to be made before the bubbles. loadXML()
        // places them again once the layout is read.
        m_bubbles->setPosition(Vector2(getProgressPosition().x, fillLevel(0.0f)));
        m_bubbles->enable();
        m_bubbles->show();
        m_bubbles->start(0.0f, false, nullptr, nullptr);
    }
    TRACE_END("cProgressBar::cProgressBar(cView* _parent)")
}

cProgressBar::~cProgressBar() noexcept(false)
{
    TRACE_BEGIN
    for (cCrystalSocket* socket : m_sockets)
        if (cView::isValid(socket))
            discard(socket, "cProgressBar::~cProgressBar");
    TRACE_END("cProgressBar::~cProgressBar()")
}

void cProgressBar::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    readAttribute(_xml, L"WaveAnimPeriod", m_wavePeriod);
    readAttribute(_xml, L"WaveMoveSpeed", m_waveStep);
    readAttribute(_xml, L"TextsHideSpeed", m_textsHideSpeed);
    loadChildInto(_xml, "Progress", m_progress);
    loadChildInto(_xml, "SocketProto", m_socketPrototype);
    loadChildInto(_xml, "AimText", m_aimText);
    loadChildInto(_xml, "ProgressText", m_progressText);
    // Both texts wait for the first setProgress(). The prototype is hidden too, being the pattern
    // that putCrystal() copies.
    m_aimText->hide();
    m_progressText->hide();
    m_socketPrototype->hide();
    if (m_bubbles)
        m_bubbles->setPosition(Vector2(getProgressPosition().x, fillLevel(m_progress->current)));
    TRACE_END("void cProgressBar::loadXML(iXML* _xml)")
}

Float cProgressBar::fillLevel(Float _value) const
{
    // An aim of 0 is reached from the start: the fill stands full.
    const Float aim = m_progress->maximum;
    const Float f = aim > 0.0f ? _value / aim : 1.0f;
    // The position is the middle of the bar, and a fuller bar gives a smaller y. With y 300,
    // height 200 and aim 1000, a value of 0 gives 400, 250 gives 350 and 1000 gives 200. A value
    // above the aim is not cut here.
    return m_progress->getPosition().y + (0.5f - f) * m_progress->getSize().y;
}

Vector2 cProgressBar::getProgressPosition() const
{
    return m_progress->getPosition();
}

Float cProgressBar::getMaxProgress() const
{
    return m_progress->maximum;
}

// Sockets already put keep their old height, so the aim comes before putCrystal(). The text drops
// any fraction of the aim.
void cProgressBar::setMaxProgress(Float _aim)
{
    TRACE_BEGIN
    m_progress->maximum = _aim;
    m_progress->progressChanged();
    m_aimText->setText(toWString(static_cast<Int>(_aim)));
    TRACE_END("void cProgressBar::setMaxProgress(Float _aim)")
}

Float cProgressBar::getProgress() const
{
    return m_progress->current;
}

Bool cProgressBar::isAimReached() const
{
    // Equal counts as reached, so an aim of 0 is met at progress 0.
    return !(getMaxProgress() > getProgress());
}

Float cProgressBar::getNextAim() const
{
    // The opened count doubles as the index of the first closed socket. With sockets at 300 and
    // 600 and an aim of 1000, the result is 300, then 600 after one opening, then 1000.
    return m_openedCrystals < m_sockets.size() ? m_sockets[m_openedCrystals]->getValue() : getMaxProgress();
}

// Returns false when the value was cut, and the surplus is lost. At 290 with a closed crystal at
// 300, adding 25 stores 300 and gives false, while adding 10 lands on 300 and gives true.
Bool cProgressBar::setProgress(Float _value)
{
    TRACE_BEGIN
    const Float next = getNextAim();
    Bool taken = true;
    Float value = _value;
    if (_value > next)
    {
        value = next;
        taken = false;
        // Counts the cut values since the last opening; showRedminer() waits for enough of them.
        ++m_blockedCount;
        cTutorials* tutorials = cTutorials::getInstance();
        // The bar still holds the old progress here, so isAimReached() judges the state before
        // this gain.
        if (tutorials && tutorials->canShowTip(Tip_CRYSTAL_SLOT) && m_crystalsLeft != 0 && !isAimReached())
        {
            Vector2 target = getPositionOfNextCrystal();
            cRect rect;
            tutorials->tryShowTip(target, rect, Tip_CRYSTAL_SLOT, nullptr, false, 0, nullptr);
        }
    }
    m_progress->current = value;
    m_progress->progressChanged();
    m_progressText->setText(toWString(static_cast<Int>(value)));

    const Float level = fillLevel(value);
    if (m_bubbles)
        m_bubbles->setPosition(Vector2(getProgressPosition().x, level));
    m_progressText->show();
    // Starts the fade over, so the texts stay up while progress keeps coming in.
    m_textsFade = m_textsShowValue;
    m_progressText->setPosition(Vector2(m_progressText->getPosition().x, level));

    // The aim text gives way when the two are no more than one text height apart. Squares are
    // compared to avoid a root: at height 20, a distance of 15 gives 225 against 400, and the aim
    // is hidden.
    const Vector2 apart = m_progressText->getPosition() - m_aimText->getPosition();
    const Float height = m_progressText->getHeight();
    if (apart.x * apart.x + apart.y * apart.y > height * height)
        m_aimText->show();
    else
        m_aimText->hide();
    return taken;
    TRACE_END("Bool cProgressBar::setProgress(Float _value)")
}

Bool cProgressBar::addProgress(Float _value)
{
    return setProgress(getProgress() + _value);
}

// Opens the lowest closed socket, which raises the limit in setProgress(). The count of crystals
// left is not touched; decCrystalsLeft() is a separate call, as in load(). With no socket left to
// open, only the blocked count is reset.
void cProgressBar::openCrystall()
{
    TRACE_BEGIN
    m_blockedCount = 0;
    if (m_openedCrystals < m_sockets.size())
    {
        m_sockets[m_openedCrystals]->showCrystal();
        ++m_openedCrystals;
    }
    TRACE_END("void cProgressBar::openCrystall()")
}

void cProgressBar::decCrystalsLeft()
{
    if (m_crystalsLeft > 0)
        --m_crystalsLeft;
}

void cProgressBar::putCrystal(Float _at_value)
{
    TRACE_BEGIN
    cCrystalSocket* socket = new cCrystalSocket(*m_socketPrototype);
    socket->setValue(_at_value);
    // The height follows from the current aim, while x is the prototype's, which puts the sockets
    // in one column.
    socket->setPosition(Vector2(m_socketPrototype->getPosition().x, fillLevel(_at_value)));
    socket->show();
    ++m_crystalsLeft;
    m_sockets.push_back(socket);
    // Put crystals before opening one: a lower value added later would slide in front of the open
    // sockets, and the opened count would then cover a closed one.
    sortCrystals();
    TRACE_END("void cProgressBar::putCrystal(Float _at_value)")
}

void cProgressBar::sortCrystals()
{
    // Sockets of equal value may end up in either order, and each still takes an opening of its
    // own.
    std::sort(m_sockets.begin(), m_sockets.end(),
              [](const cCrystalSocket* _a, const cCrystalSocket* _b) { return _a->getValue() < _b->getValue(); });
}

// Clears the sockets and their counters for a new set; the progress and the aim stay as they are.
void cProgressBar::pullAllCrystals()
{
    TRACE_BEGIN
    m_openedCrystals = 0;
    m_crystalsLeft = 0;
    m_blockedCount = 0;
    while (!m_sockets.empty())
    {
        cCrystalSocket* socket = m_sockets.back();
        // Taken off the list before it is discarded, so the list does not keep a pointer to a dead
        // view.
        m_sockets.pop_back();
        if (cView::isValid(socket))
        {
            socket->hide();
            discard(socket, "cProgressBar::pullAllCrystals");
        }
    }
    TRACE_END("void cProgressBar::pullAllCrystals()")
}

Vector2 cProgressBar::getPositionOfProgress() const
{
    if (m_bubbles)
        return m_bubbles->getPosition();
    return Vector2(getProgressPosition().x, fillLevel(getProgress()));
}

Vector2 cProgressBar::getPositionOfNextCrystal() const
{
    if (m_openedCrystals < m_sockets.size())
        return m_sockets[m_openedCrystals]->getPosition();
    // With no closed socket left, effects aimed at the next crystal go to the top of the fill.
    return getPositionOfProgress();
}

void cProgressBar::playFullEffect()
{
    TRACE_BEGIN
    playOnce("ProgressReached", getProgressPosition(), this);
    TRACE_END("void cProgressBar::playFullEffect()")
}

Bool cProgressBar::showRedminer()
{
    // The eighth cut value is the first to pass, and only while a crystal is still closed. The
    // count then starts over, so the next reminder takes eight more.
    TRACE_BEGIN
    if (m_openedCrystals >= m_sockets.size() || m_blockedCount <= 7)
        return false;
    m_blockedCount = 0;
    playOnce("ProgressBarCrystalTip", getPositionOfNextCrystal(), nullptr);
    return true;
    TRACE_END("Bool cProgressBar::showRedminer()")
}

void cProgressBar::process()
{
    TRACE_BEGIN
    cBack::process();
    const Float dt = cTimer::getInstance()->getFrameTime();
    if (!s_waveStarted)
    {
        s_waveStarted = true;
        s_waveTimer = m_wavePeriod;
    }
    if (!m_sockets.empty())
    {
        // The clock serves both as the wait between waves and as the gap between crystals. With 3
        // sockets, a period of 5 s and a step of 0.1 s, they play at about 5.0, 5.1 and 5.2 s, and
        // at 5.3 s the long wait begins again.
        s_waveTimer -= dt;
        if (s_waveTimer < 0.0f)
        {
            // The index can lie past the end after sockets were pulled; that simply ends the wave.
            if (m_waveIndex < m_sockets.size())
            {
                s_waveTimer = m_waveStep;
                m_sockets[m_waveIndex]->getCrystal()->play();
                ++m_waveIndex;
            }
            else
            {
                s_waveTimer = m_wavePeriod;
                m_waveIndex = 0;
            }
        }
    }
    if (m_textsFade > 0.0f)
    {
        // The fade value is also the alpha. Starting from 1 at a speed of 0.5 a second, the texts
        // are gone after 2 s.
        m_textsFade -= m_textsHideSpeed * dt;
        if (m_textsFade > 0.0f)
        {
            m_progressText->setAlpha(m_textsFade);
            m_aimText->setAlpha(m_textsFade);
        }
        else
        {
            m_progressText->hide();
            m_aimText->hide();
        }
    }
    TRACE_END("void cProgressBar::process()")
}

// load() reads these three values in the same order, so the two must change together.
void cProgressBar::save(iFile* _file)
{
    TRACE_BEGIN
    writeSaveUInt(_file, m_openedCrystals);
    writeSaveUInt(_file, m_crystalsLeft);
    writeSaveFloat(_file, getProgress());
    TRACE_END("void cProgressBar::save(iFile* _file)")
}

// Needs the level's sockets in place with none opened yet, because it opens them on top of the
// current count. A throw from here reaches cGame::loadGame(), which deletes the save.
void cProgressBar::load(iFile* _file)
{
    TRACE_BEGIN
    const UInt opened = readSaveUInt(_file);
    // Checked first, as openCrystall() quietly ignores openings beyond the last socket.
    if (opened > m_sockets.size())
        throw cString("Opened crystals count not valid!");
    // Opening them one by one shows each crystal and brings the count left down with it.
    for (UInt i = 0; i < opened; ++i)
    {
        openCrystall();
        decCrystalsLeft();
    }
    readSaveUInt(_file); // the crystals left follow from the opened count
    const Float progress = readSaveFloat(_file);
    // Refused before the bar takes it: its texts show the progress as a whole number.
    if (!(progress >= 0.0f))
        throw cString("Progress of level not valid!");
    // The limit works as a check too: with one of the sockets 300 and 600 open, a saved 700 is cut
    // to 600, no longer matches and is refused.
    setProgress(progress);
    // A NaN compares unequal to itself, so it is refused here too.
    if (!(getProgress() == progress))
        throw cString("Progress of level not valid!");
    TRACE_END("void cProgressBar::load(iFile* _file)")
}
