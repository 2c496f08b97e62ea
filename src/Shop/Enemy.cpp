/*
 * Plays the enemy's animations, each a list of key looks read from XML, and answers clicks on it.
 * playAnimation() puts up the first key; onAnimationEnd() only raises m_ended, and process() acts
 * on it by going to the next key, looping or calling the end handler. playNormal() passes
 * nextPlayNormal() as that handler, which calls playNormal() again, so base and idle animations
 * keep following each other. A touch breaks into this chain and hands back to it in the same way.
 */
#include "src/Shop/Enemy.h"

#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/FileManager.h"
#include "engine/files/XML.h"
#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/Scavenger.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Shop/Scroll.h"
#include "src/Shop/Shop.h"
#include "src/Shop/UnlockUpgradePanel.h"

#include <algorithm>

using namespace Engine;

cEnemy::cEnemy(cView* _parent, const String& _xml) : cAnimatedControl<cButtonPrototype>(_parent)
{
    TRACE_BEGIN
    loadXML(_xml);
    TRACE_END("cEnemy::cEnemy(cView* _parent, const String& _xml)")
}

cEnemy::~cEnemy() noexcept(false)
{
    dropVoice();
}

// The singleton is released before the discard, so a callback such as nextPlayNormal() no longer
// finds this enemy while it waits for deletion.
void cEnemy::retire()
{
    TRACE_BEGIN
    releaseInstance();
    DISCARD(this);
    TRACE_END("void cEnemy::retire()")
}

// The mixer stops and deletes the voice; without a mixer it is deleted directly. The pointer is
// cleared, so a second call does nothing.
void cEnemy::dropVoice()
{
    if (!m_voice)
        return;
    if (cSoundMixer* mixer = cSoundMixer::getInstance())
        mixer->stopAndDeleteSound(m_voice);
    else
        delete m_voice;
    m_voice = nullptr;
}

void cEnemy::loadXML(const String& _xml)
{
    TRACE_BEGIN
    const cFileManager* files = cFileManager::getInstance();
    const String name = !_xml.empty() && files && files->isExist(_xml) ? _xml : String("Shop/Enemy.xml");
    loadXML(cResourceManager::getInstance()->getXML(name));
    TRACE_END("virtual void cEnemy::loadXML(const String& _xml)")
}

void cEnemy::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cButtonPrototype::loadXML(_xml);
    // The look just loaded is saved as the one to fall back on when an animation that is not
    // present is asked for.
    m_initial.state = *this;
    m_initial.size = getSize();
    m_initial.position = getPosition();
    readAttribute(_xml, L"TouchRectCrop", m_touchCrop);
    m_animations = {};
    m_idle.clear();
    iXML* group = nullptr;
    // The group is read only here, so setGroup() takes effect at the next load. A missing group
    // throws, while a missing animation is just left not present.
    const String groupName = "Group" + toString(m_group);
    if (!_xml->get(groupName, group) || !group)
        throw cString(groupName + " not found!");
    for (UInt n = 0; n < AnimationsCount; ++n)
    {
        iXML* node = nullptr;
        if (!group->get("Animation" + toString(n), node) || !node)
            continue;
        Bool idle = false;
        readAttribute(node, L"AutoIdle", idle);
        if (idle)
            m_idle.push_back(n);
        sAnimation& animation = m_animations[n];
        animation.number = n;
        animation.currentKey = 0;
        animation.present = true;
        readAttribute(node, L"Loop", animation.loop);
        readAttribute(node, L"AnimatedMove", animation.animatedMove);
        readAttribute(node, L"AnimatedSize", animation.animatedSize);
        iXML* keyNode = nullptr;
        for (UInt k = 0; node->get(k, keyNode); ++k)
        {
            animation.keys.emplace_back();
            animation.keys.back().loadXML(keyNode);
        }
        // A node without child nodes is its own single key. A present animation therefore has at
        // least one key, and key 0 can be used without a check.
        if (animation.keys.empty())
        {
            animation.keys.emplace_back();
            animation.keys.back().loadXML(node);
        }
    }
    TRACE_END("virtual void cEnemy::loadXML(iXML* _xml)")
}

void cEnemy::setState(const cStoredState& _key)
{
    // Only the cState part is assigned, so the enemy's own fields, such as the handler and the
    // playlist, keep their values.
    static_cast<cState&>(*this) = _key.state;
    setSize(_key.size);
    setPosition(_key.position);
    setDirty();
    setAnimPosition(_key.anim_position);
}

void cEnemy::prepareGlide(const sAnimation& _animation, UInt _key)
{
    // The last key has no next one, so its deltas are zero and it stands still.
    const Bool hasNext = _key + 1 < _animation.keys.size();
    m_moveStart = getPosition();
    m_moveDelta = _animation.animatedMove && hasNext ? _animation.keys[_key + 1].position - m_moveStart : Vector2();
    m_sizeStart = getSize();
    m_sizeDelta = _animation.animatedSize && hasNext ? _animation.keys[_key + 1].size - m_sizeStart : Vector2();
}

void cEnemy::applyKey(sAnimation& _animation, UInt _key)
{
    _animation.currentKey = _key;
    setState(_animation.keys[_key]);
    PlayAnimation = true;
    // Must follow setState(), because the glide starts from the position and size the key has just
    // set.
    prepareGlide(_animation, _key);
}

// Starts an animation at its first key and replaces the end handler. A number that is not present
// only restores the initial look; the current number and the stored handler stay as they were.
void cEnemy::playAnimation(const UInt& _number, fCallback _handler, void* _data)
{
    TRACE_BEGIN
    if (_number >= AnimationsCount || !m_animations[_number].present)
    {
        setState(m_initial);
        return;
    }
    sAnimation& animation = m_animations[_number];
    m_current = _number;
    applyKey(animation, 0);
    if (cGameSounds* sounds = cGameSounds::getInstance())
        if (sSoundInstance* voice = sounds->createSound("EnemyAnimation" + toString(_number + 1), false, true))
        {
            // The old voice is stopped only once a new one exists, so an animation without a sound
            // lets it play on.
            dropVoice();
            m_voice = voice;
        }
    m_ended = false;
    m_endHandler = _handler;
    m_endData = _data;
    // The handler is called only after an end is reported, so the key's own looping is switched
    // off.
    if (_handler)
        anim_loop = false;
    TRACE_END("virtual void cEnemy::playAnimation(const UInt& _number, fCallback _handler, void* _data)")
}

void cEnemy::addToPlaylist(const UInt& _number, const Float& _delay, fCallback _handler, void* _data)
{
    m_playlist.push_back({_handler, _data, _number, _delay});
}

// Shows the first key and holds it still, without touching the voice or the end handler.
void cEnemy::prepareAnimation(const UInt& _number)
{
    TRACE_BEGIN
    if (_number >= AnimationsCount || !m_animations[_number].present)
    {
        setState(m_initial);
        return;
    }
    sAnimation& animation = m_animations[_number];
    animation.currentKey = 0;
    setState(animation.keys[0]);
    PlayAnimation = false;
    m_ended = false;
    TRACE_END("virtual void cEnemy::prepareAnimation(const UInt& _number)")
}

void cEnemy::process()
{
    TRACE_BEGIN
    cAnimatedControl<cButtonPrototype>::process();
    if (!isValid(this))
        return;
    if (m_current < AnimationsCount)
    {
        sAnimation& animation = m_animations[m_current];
        if (m_ended && animation.present)
        {
            if (animation.currentKey + 1 < animation.keys.size())
                applyKey(animation, animation.currentKey + 1);
            else if (animation.loop)
                applyKey(animation, 0);
            else if (m_endHandler)
            {
                PlayAnimation = false;
                const fCallback handler = m_endHandler;
                void* data = m_endData;
                // Both are cleared before the call, because the handler may start an animation
                // with a new handler, as nextPlayNormal() does. Clearing them afterwards would
                // wipe that one out.
                m_endHandler = nullptr;
                m_endData = nullptr;
                handler(data);
                if (!isValid(this))
                    return;
            }
        }
        else if (!m_ended && anim_length > 0.0f)
        {
            // The share of the key already played: position 5 of length 20 gives 0.25, or 0.75
            // when inverted. A move delta of 60 then puts the enemy 15 or 45 from its start.
            Float f = getAnimPosition() / anim_length;
            if (anim_inverce)
                f = 1.0f - f;
            if (animation.animatedMove)
                setPosition(m_moveStart + m_moveDelta * f);
            if (animation.animatedSize)
                setSize(m_sizeStart + m_sizeDelta * f);
        }
    }
    if (!m_playlist.empty())
    {
        // The clock runs only while entries wait and restarts with each one, so delays of 1 and 2
        // seconds start their animations after 1 and 3 seconds.
        m_playlistClock += cTimer::getInstance()->getFrameTime();
        if (m_playlist.front().delay <= m_playlistClock)
        {
            // A copy, because pop_front() destroys the entry before its fields are used.
            const sPlaylistEntry entry = m_playlist.front();
            m_playlist.pop_front();
            m_playlistClock = 0.0f;
            playAnimation(entry.animation, entry.handler, entry.data);
        }
    }
    // Left set, the flag would switch to yet another key in the next frame.
    m_ended = false;
    TRACE_END("virtual void cEnemy::process()")
}

void cEnemy::onAnimationEnd()
{
    m_ended = true;
}

Bool cEnemy::isIdling() const
{
    // A touch may break off these animations. During others, clicked() does not start the touch
    // again.
    return m_current == 0 || std::find(m_idle.begin(), m_idle.end(), m_current) != m_idle.end();
}

// Counts 0 to 2 are caught first, as 0 would also pass the remainder test. After that 10, the
// hundreds from 100 to 900 and every hundred from 1000 on have a tip; 11 or 150 have none.
eTip cEnemy::clickTip(UInt _count)
{
    if (_count < 3)
        return Tip_CLICK_NIBIRU;
    if (_count == 10)
        return Tip_CLICK_NIBIRU_10;
    if (_count % 100 == 0)
        return _count < 1000 ? Tip_CLICK_NIBIRU_100 : Tip_CLICK_NIBIRU_1000;
    return Tip_NONE;
}

void cEnemy::clicked()
{
    TRACE_BEGIN
    cButtonPrototype::clicked();
    if (!isValid(this))
        return;
    cPlayer* player = cPlayer::getInstance();
    const cShop* shop = cShop::getInstance();
    const iScroll* scroll = iScroll::getInstance();
    if (player && shop && shop->isEnabled() && !(scroll && scroll->isShown()) && !cShop::isTipWindowOpen() &&
        !cUnlockUpgradePanel::getInstance())
    {
        // The count is the one before this click, so the first click asks with 0. The click is
        // counted only after the tip request has left the enemy valid.
        const UInt count = player->getNibiruClickCount();
        if (const eTip tip = clickTip(count); tip != Tip_NONE)
            cShop::requestTip(tip, true);
        if (!isValid(this))
            return;
        player->setNibiruClickCount(count + 1);
    }
    const cLogic* logic = cLogic::getInstance();
    if (!isIdling() || !logic)
        return;
    const Vector2 cursor = logic->getCursorPos();
    const Float left = getPosition().x - getSize().x * 0.5f;
    const Float top = getPosition().y - getSize().y * 0.5f;
    // The crop narrows the area on each side. At x 300 with width 200 and crop 20, the cursor
    // counts from 220 up to, but not at, 380.
    if (left + m_touchCrop <= cursor.x && cursor.x < left + getSize().x - m_touchCrop &&
        top + m_touchCrop <= cursor.y && cursor.y < top + getSize().y - m_touchCrop)
        playTouch();
    TRACE_END("virtual void cEnemy::clicked()")
}

void cEnemy::playTouch()
{
    TRACE_BEGIN
    dropVoice();
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->play("EnemyAnimanionClick", 3, 2);
    playAnimation(7, &cEnemy::nextPlayNormal, nullptr);
    TRACE_END("void cEnemy::playTouch()")
}

// The callback carries no enemy, so it looks for one in the singleton and does nothing when there
// is none.
void cEnemy::nextPlayNormal(void*)
{
    TRACE_BEGIN
    if (cEnemy* enemy = getInstance())
        enemy->playNormal(false);
    TRACE_END("static void cEnemy::nextPlayNormal(void* _data)")
}

// Chooses what follows a finished animation. The counter starts at 2, so the base animation plays
// twice before an idle one. A held voice or a shown scroll also keeps to the base animation; the
// counter goes on falling meanwhile, and a value below zero works like zero.
void cEnemy::playNormal(Bool _resetVoice)
{
    TRACE_BEGIN
    if (_resetVoice)
        dropVoice();
    const iScroll* scroll = iScroll::getInstance();
    if (m_voice || (!m_idle.empty() && m_idleCounter > 0) || (scroll && scroll->isShown()) || m_idle.empty())
    {
        // Without any idle animation the base animation simply plays again.
        playAnimation(0, &cEnemy::nextPlayNormal, nullptr);
        --m_idleCounter;
        return;
    }
    // Sets how many base rounds come before the next idle animation: a draw of 0 gives 1, 16384
    // gives 4, and 32767 gives just under 7, cut to 6.
    m_idleCounter = static_cast<Int>(6.0f * static_cast<Float>(nextRandom()) / 32768.0f + 1.0f);
    const UInt k = randomIndex(static_cast<UInt>(m_idle.size()));
    // The min() keeps the index inside the list even if k equals its size.
    playAnimation(m_idle[std::min<std::size_t>(k, m_idle.size() - 1)], &cEnemy::nextPlayNormal, nullptr);
    TRACE_END("void cEnemy::playNormal(Bool _resetVoice)")
}
