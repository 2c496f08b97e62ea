/*
 * Adds a front and a back picture and a life counter to a rolling item. loadXML fills a prototype,
 * and the two-argument constructor combines its lianas with another item's own data. The life
 * picks the frame shown by both pictures and the flare; match takes one life and, at the last,
 * refills the cell with a free item before releasing this one. destroy ignores the remaining
 * lives. Position and depth changes are passed on to the pictures here, so they stay with the
 * item.
 */
#include "src/Game/Board/Items/CagedItem.h"

#include "src/Common/GameSounds.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Effects/MaskedFlareEffect.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/Parse.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

using namespace Engine;

namespace
{
constexpr ULong BackRenderFlag = 8;

cAnimatedControl<cPicture>* copyPicture(const cAnimatedControl<cPicture>& _source, cView* _parent)
{
    auto* picture = new cAnimatedControl<cPicture>(_source);
    picture->setParent(_parent);
    return picture;
}

void playSoundOnce(const String& _name)
{
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce(_name);
}
} // namespace

cCagedItem::cCagedItem(cView* _parent) : cRollingItem(_parent)
{
    m_front = new cAnimatedControl<cPicture>(this);
    m_back = new cAnimatedControl<cPicture>(this);
}

cCagedItem::cCagedItem(const cCagedItem& _item, const cItem& _target)
    : cRollingItem(_target), m_life(_item.m_life), m_frontDeepOffset(_item.m_frontDeepOffset),
      m_backDeepOffset(_item.m_backDeepOffset)
{
    TRACE_BEGIN
    m_front = copyPicture(*_item.m_front, this);
    m_back = copyPicture(*_item.m_back, this);
    m_front->setPosition(getPosition());
    m_back->setPosition(getPosition());
    adoptHelpCloud(_item);
    m_extras.copyFrom(_item.m_extras, *this);
    // Runs after the extras are copied, because the flare takes its frame from the life too.
    showLife();
    setDeep(45.0f);
    TRACE_END("cCagedItem::cCagedItem(const cCagedItem& _item, const cItem& _target)")
}

cCagedItem::cCagedItem(const cCagedItem& _source) : cCagedItem(_source, _source)
{
}

void cCagedItem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cRollingItem::loadXML(_xml);
    fromWString((*_xml)[L"life"], m_life);
    // Each life shows one frame of the lianas and each hit takes one: without a life the pictures
    // would ask for a frame before the first and no hit would ever free the item.
    if (m_life == 0)
        throw std::runtime_error("a bound item needs \"life\" 1 or more");
    fromWString((*_xml)[L"FrontDeepOffset"], m_frontDeepOffset);
    fromWString((*_xml)[L"BackDeepOffset"], m_backDeepOffset);
    iXML* node = nullptr;
    if (_xml->get("Front", node))
        m_front->loadXML(node);
    // Added after the load, so the bit joins whatever render type the picture has by then.
    m_front->setRenderType(m_front->getRenderType() | BackRenderFlag);
    if (_xml->get("Back", node))
        m_back->loadXML(node);
    m_back->setRenderType(m_back->getRenderType() | BackRenderFlag);
    m_extras.loadXML(_xml, *this);
    showLife();
    m_front->setPosition(getPosition());
    m_back->setPosition(getPosition());
    // Sets the depth it already has, only to make the pictures take up the offsets just read.
    setDeep(getDeep());
    TRACE_END("void cCagedItem::loadXML(iXML* _xml)")
}

void cCagedItem::showLife()
{
    // Life 3 shows frame 2 and life 1 shows frame 0; the test keeps the unsigned subtraction from
    // wrapping at 0.
    const UInt frame = m_life > 0 ? m_life - 1 : 0;
    m_front->setAnimFrame(frame);
    m_back->setAnimFrame(frame);
    if (cMaskedFlareEffect* flare = m_extras.getFlare())
        flare->setAnimFrame(frame);
}

void cCagedItem::setPosition(const Vector2& _position)
{
    // The base goes first, and the pictures then follow getPosition rather than the argument, so
    // they match what the item really holds.
    cRollingItem::setPosition(_position);
    if (m_front)
        m_front->setPosition(getPosition());
    if (m_back)
        m_back->setPosition(getPosition());
    if (cMaskedFlareEffect* flare = m_extras.getFlare())
        flare->setPosition(getPosition());
}

void cCagedItem::setDeep(Float _deep)
{
    // The base goes first because the pictures are placed relative to getDeep. At a depth of 45
    // the default offsets put the front at 48 and the back at 42.
    cItem::setDeep(_deep);
    if (m_front)
        m_front->setDeep(getDeep() + m_frontDeepOffset);
    if (m_back)
        m_back->setDeep(getDeep() + m_backDeepOffset);
}

void cCagedItem::clicked()
{
    cItem::clicked();
    playSoundOnce("ItemCantMove");
}

void cCagedItem::checkTutorialShow()
{
    TRACE_BEGIN
    cTutorials* tutorials = cTutorials::getInstance();
    if (!tutorials || !tutorials->canShowTip(Tip_LIANS_ELEMENT))
        return;
    Vector2 target(-1.0f, -1.0f);
    Bool force = false;
    tutorials->tryShowTip(Tip_LIANS_ELEMENT, this, target, force);
    TRACE_END("void cCagedItem::checkTutorialShow()")
}

void cCagedItem::reshowTutorial()
{
    TRACE_BEGIN
    cRollingItem::reshowTutorial();
    if (cTutorials* tutorials = cTutorials::getInstance())
    {
        Vector2 target(-1.0f, -1.0f);
        Bool force = true;
        tutorials->tryShowTip(Tip_LIANS_ELEMENT, this, target, force);
    }
    TRACE_END("void cCagedItem::reshowTutorial()")
}

void cCagedItem::leap()
{
    m_extras.leap(*this, {m_front, m_back});
}

void cCagedItem::match()
{
    TRACE_BEGIN
    const eItemBlock held = getBlock();
    if (m_life > 0)
        --m_life;
    // Every hit scores, the last one included, by the block the item had when it was hit: this is
    // why held is read before setBlock changes it below.
    scoreUnblock(getRules().getUnblockScore(held), held);
    if (m_life > 0)
    {
        // The item stays on the board, and with either flag still set isValid would be false and
        // checkMatch would refuse it from then on.
        setMatched(false);
        setMatching(false);
        showLife();
        setBlock(BoundOnce);
        setBusy(false);
        playSoundOnce("LianaDamage");
        startEffectHere("MatchLiana");
        return;
    }
    playSoundOnce("LianaDestroy");
    startEffectHere("MatchLiana");
    cCell* cell = getCell();
    // The new item's colour, level and prize are read from this one, so the cell has to be filled
    // before release ends its life.
    if (cBoard* board = cBoard::getInstance(); board && cell)
        board->fillCell(cell, getColor(), getLevel(), getPrize(), Free);
    release();
    TRACE_END("void cCagedItem::match()")
}

// The multiplier counts from zero: an unblock score of 10 with a multiplier of 2 gives 10 * 3 =
// 30. The score is given first, while the item and its block can still be read.
void cCagedItem::destroy()
{
    TRACE_BEGIN
    scoreUnblock(ULong(UInt(getRules().getUnblockScore(getBlock())) * (getScoreMultiplier() + 1)), getBlock());
    cItem::destroy();
    TRACE_END("void cCagedItem::destroy()")
}
