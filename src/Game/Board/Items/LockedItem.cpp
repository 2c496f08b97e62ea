/*
 * Keeps a caged item and its cage picture together and opens the cage when a key arrives. The cage
 * is a child view, so position, depth and render type are passed on to it by the setters. A key
 * first reserves the lock through tryUnlock() and calls unlockCage() on landing, which scores,
 * refills the cell with a free item and releases this one. A blast takes the other way out,
 * destroy(), which scores but refills nothing.
 */
#include "src/Game/Board/Items/LockedItem.h"

#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Prizes/Prize.h"
#include "src/Effects/MaskedFlareEffect.h"
#include "src/Tutorial/Tip.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

using namespace Engine;

cLockedItem::cLockedItem(cView* _parent) : cRollingItem(_parent)
{
    setBlock(Locked);
    m_cage = new cAnimatedControl<cPicture>(this);
}

cLockedItem::cLockedItem(const cLockedItem& _copy, const cItem& _target)
    : cRollingItem(_target), m_unlockDelay(_copy.m_unlockDelay), m_locked(_copy.m_locked),
      m_frontDeepOffset(_copy.m_frontDeepOffset)
{
    TRACE_BEGIN
    m_cage = new cAnimatedControl<cPicture>(*_copy.m_cage);
    m_cage->setParent(this);
    // The cage was copied from the prototype, so it has to be brought to this item's own position.
    m_cage->setPosition(getPosition());
    adoptHelpCloud(_copy);
    m_extras.copyFrom(_copy.m_extras, *this);
    setBlock(Locked);
    // Runs after the cage exists and m_frontDeepOffset is copied, because the setter places both:
    // item at 45, cage at 48 with the default offset of 3.
    setDeep(45.0f);
    TRACE_END("cLockedItem::cLockedItem(const cLockedItem& _copy, const cItem& _target)")
}

cLockedItem::cLockedItem(const cLockedItem& _source) : cLockedItem(_source, _source)
{
    // The delegated constructor forces Locked, so the source's own block is put back afterwards.
    setBlock(_source.getBlock());
}

void cLockedItem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cRollingItem::loadXML(_xml);
    fromWString((*_xml)[L"UnlockDelay"], m_unlockDelay);
    fromWString((*_xml)[L"FrontDeepOffset"], m_frontDeepOffset);
    iXML* node = nullptr;
    if (_xml->get("Cage", node))
        m_cage->loadXML(node);
    m_cage->setPosition(getPosition());
    m_extras.loadXML(_xml, *this);
    // Setting the same depth again moves the cage by the FrontDeepOffset just read.
    setDeep(getDeep());
    TRACE_END("void cLockedItem::loadXML(iXML* _xml)")
}

void cLockedItem::setPosition(const Vector2& _position)
{
    cRollingItem::setPosition(_position);
    // Uses getPosition(), not the argument: a dragged ball moves by whole frames and may stop
    // short of the position asked for.
    if (m_cage)
        m_cage->setPosition(getPosition());
    if (cMaskedFlareEffect* flare = m_extras.getFlare())
        flare->setPosition(getPosition());
}

void cLockedItem::setDeep(Float _deep)
{
    cItem::setDeep(_deep);
    if (m_cage)
        m_cage->setDeep(getDeep() + m_frontDeepOffset);
}

void cLockedItem::setRenderType(ULong _renderType)
{
    cItem::setRenderType(_renderType);
    if (m_cage)
        m_cage->setRenderType(_renderType);
}

void cLockedItem::clicked()
{
    TRACE_BEGIN
    cItem::clicked();
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("ItemCantMove");
    if (cItem* key = getNearestKeyItem())
        key->leapPrize();
    TRACE_END("void cLockedItem::clicked()")
}

void cLockedItem::reshowTutorial()
{
    TRACE_BEGIN
    cRollingItem::reshowTutorial();
    if (cTutorials* tutorials = cTutorials::getInstance())
    {
        const cItem* key = getNearestKeyItem();
        Vector2 target = key ? key->getPosition() : Vector2(-1.0f, -1.0f);
        Bool force = true;
        tutorials->tryShowTip(Tip_CAGE_ELEMENT, this, target, force);
    }
    TRACE_END("void cLockedItem::reshowTutorial()")
}

void cLockedItem::leap()
{
    m_extras.leap(*this, {m_cage});
}

// Compares squared distances, which order the same as real ones: a key at offset (3, 4) gives 25
// and beats one at (0, 6) with 36. A negative best means no key was met yet; with none on the
// board the result is null.
cItem* cLockedItem::getNearestKeyItem() const
{
    Float best = -1.0f;
    cItem* result = nullptr;
    for (cItem* item : cBoard::sItems)
    {
        if (item->getPrize() != Key)
            continue;
        const Vector2 d = item->getPosition() - getPosition();
        const Float distance = d.x * d.x + d.y * d.y;
        if (best < 0.0f || distance < best)
        {
            best = distance;
            result = item;
        }
    }
    return result;
}

void cLockedItem::tryUnlock()
{
    // m_locked stays true, so the arriving key still finds the item caged.
    setReserved(true);
}

void cLockedItem::unlockCage()
{
    TRACE_BEGIN
    // A blast may have destroyed or replaced the lock while its key was on the way.
    cCell* cell = getCell();
    cBasicCell* placed = cBasicItem::getCell();
    if (!m_locked || !cView::isValid(this) || cBoard::sItems.count(this) == 0 || (placed && placed->getItem() != this))
        return;
    // Cleared before the steps below, so a repeated call stops at the check above.
    m_locked = false;
    scoreUnblock(getRules().getUnblockScore(getBlock()), getBlock());
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("CageUnlock");
    // Colour, level and prize are read from this item, so the refill has to come before release().
    if (cBoard* board = cBoard::getInstance(); board && cell)
        board->fillCell(cell, getColor(), getLevel(), getPrize(), Free);
    if (cell)
        if (auto* freed = dynamic_cast<cItem*>(cell->getItem()); freed && freed != this)
            freed->setCurrent();
    if (cPlayer* player = cPlayer::getInstance())
        player->setUnlockedItemsCount(player->getUnlockedItemsCount() + 1);
    startEffectHere("MatchCage");
    // The cage's tip points at a lock that is gone: the player did what it said.
    if (cTutorials* tutorials = cTutorials::getInstance())
        if (const iTip* window = tutorials->getCurrentWindow(); window && window->getTip() == Tip_CAGE_ELEMENT)
        {
            tutorials->complete(Tip_CAGE_ELEMENT);
            tutorials->clear();
        }
    release();
    TRACE_END("void cLockedItem::unlockCage()")
}

void cLockedItem::destroy()
{
    // A multiplier of 0 gives the plain score and 2 gives three times it: 50 becomes 150. Scored
    // before the base destroys the item, while its block and cell can still be read.
    TRACE_BEGIN
    scoreUnblock(ULong(UInt(getRules().getUnblockScore(getBlock())) * (getScoreMultiplier() + 1)), getBlock());
    cItem::destroy();
    TRACE_END("void cLockedItem::destroy()")
}
