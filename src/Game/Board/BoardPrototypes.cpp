// The prototypes the board clones its items from: one per open item kind, the blockers and the prizes.
#include "src/Game/Board/Board.h"

#include "src/Common/Player.h"
#include "src/Game/Board/Items/Specials/BombEffect.h"
#include "src/Effects/ComboHighlightEffect.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/FlyTextEffect.h"
#include "src/Effects/ScaleEffect.h"
#include "src/Effects/SimpleMatchEffect.h"
#include "src/Game/Board/Items/CagedItem.h"
#include "src/Game/Board/Items/InformalItem.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "src/Game/Board/Items/Prizes/CrystalPrize.h"
#include "src/Game/Board/Items/Prizes/KeyPrize.h"
#include "src/Game/Board/Items/Specials/BombItem.h"
#include "src/Game/Board/Items/Specials/CornerItem.h"
#include "src/Game/Board/Items/Specials/CornerUniversalItem.h"
#include "src/Game/Board/Items/Specials/DragLineItem.h"
#include "src/Game/Board/Items/Specials/DraggingItem.h"
#include "src/Game/Board/Items/Specials/ExtinguisherItem.h"
#include "src/Game/Board/Items/Specials/FrogItem.h"
#include "src/Game/Board/Items/Specials/LightningItem.h"
#include "src/Game/Board/Items/Specials/Snakes/ElectroSnakeItem.h"
#include "src/Game/Board/Items/Specials/Snakes/FireSnakeItem.h"
#include "src/Game/Board/Items/Specials/SortItem.h"
#include "src/Game/Board/Items/Specials/UltraItem.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/UI/PyroEffect.h"

using namespace Engine;

namespace
{
/// The class of each item kind, by colour and level.
cItem* makeItem(UInt _color, UInt _level, cView* _parent)
{
    // Level 0 leaves here for every colour, so the switch below only has to tell the higher levels
    // apart.
    if (_level == 0)
        return new cDraggingItem(_parent);
    // The key joins both numbers: colour 4 at level 2 gives 4 * 3 + 2 = 14, a cBombItem. Keys stay
    // distinct only while levels are below 3, since level 4 of colour 0 would give 4, the key of
    // colour 1 at level 1.
    switch (_color * 3 + _level)
    {
    case 0 * 3 + 1: return new cCornerItem(_parent);
    case 0 * 3 + 2: return new cCornerUniversalItem(_parent);
    case 1 * 3 + 1: return new cDragLineItem(_parent);
    case 1 * 3 + 2: return new cUltraItem(_parent);
    case 2 * 3 + 1: return new cFrogItem(_parent);
    case 2 * 3 + 2: return new cSortItem(_parent);
    case 3 * 3 + 1: return new cDragLineItem(_parent);
    case 3 * 3 + 2: return new cExtinguisherItem(_parent);
    case 4 * 3 + 1: return new cFireSnakeItem(_parent);
    case 4 * 3 + 2: return new cBombItem(_parent);
    case 5 * 3 + 1: return new cElectroSnakeItem(_parent);
    // Colour 5 at level 2 (key 17) arrives here, and so does any other pair without a case, so a
    // new kind needs a case of its own or it becomes a lightning item.
    default: return new cLightningItem(_parent);
    }
}
} // namespace

// Works in two passes. The first makes an item for each kind the player has open and gathers the
// drawable colours in m_colors; the second loads their XML and prepares the effects. The check for
// an empty m_colors stands between them, so a board that could not be filled stops before any item
// file is read.
void cBoard::loadItemPrototypes()
{
    TRACE_BEGIN
    m_colors.clear();
    const cPlayer* player = cPlayer::getInstance();
    for (UInt color = 0; color < COLOURS; ++color)
        for (UInt level = 0; level < LEVELS; ++level)
        {
            // The slot is cleared before the availability test, so a closed kind stays null and
            // the second pass skips it.
            m_items[color][level] = nullptr;
            // Without a player every kind is skipped, m_colors stays empty and the method ends in
            // the throw below.
            if (!player || !player->getItemAvailable(color, level))
                continue;
            cItem* item = makeItem(color, level, this);
            item->setUpgrade(player->getItemUpgrade(color, level));
            m_items[color][level] = item;
            // Level 0 alone decides whether a colour is listed. A colour open only at a higher
            // level still gets its prototype and effects but is missing from m_colors, and
            // readRecord refuses saved items of such a colour.
            if (level == 0)
                m_colors.push_back(eItemColor(color));
        }
    // Every colour the board draws needs its level-0 item: without one there is nothing to fill with.
    if (m_colors.empty())
        throw String(FILE_NAME) + ": the player has no item open to fill the board with";
    cEffectsManager* effects = cEffectsManager::getInstance();
    for (UInt color = 0; color < COLOURS; ++color)
    {
        Bool any = false;
        for (UInt level = 0; level < LEVELS; ++level)
            if (cItem* item = m_items[color][level])
            {
                // Colour and level are written side by side in the name: colour 2 at level 1 reads
                // item21.xml.
                item->loadXML(document("Game/Board/Items/item" + toString(color) + toString(level) + ".xml"));
                // The prototype has the board as its parent view, so it is hidden to keep it from
                // being drawn along with the real items.
                item->hide();
                item->addRenderType(8);
                any = true;
            }
        // These effects are named by colour alone and shared by its levels, so one open level is
        // enough to need them; a colour with none is passed over.
        if (any && effects)
        {
            effects->prepareEffect<cSimpleMatchEffect>("SimpleMatch" + toString(color));
            effects->prepareEffect<cComboHighlightEffect>("TouchItem" + toString(color));
            effects->prepareEffect<cPyroEffect>("MatchWave" + toString(color));
            effects->prepareEffect<cScaleEffect>("MatchWaveCore" + toString(color));
        }
    }
    if (effects)
    {
        effects->prepareEffect<cBombEffect>("BombEffect");
        effects->prepareEffect<cPyroEffect>("DragonTail");
        effects->prepareEffect<cPyroEffect>("DragonTailMirror");
        effects->prepareEffect<cFlyTextEffect>("FlyTextEffect");
        effects->prepareEffect<cLightningItem::cLightningEffect>("Lightning");
    }
    TRACE_END("void cBoard::loadItemPrototypes()")
}

// The position in each list is also the number in the file name, so reordering a list would pair
// classes with the wrong XML. Blockers 2 and 3 share the class cCagedItem and get their
// differences from blocker2.xml and blocker3.xml.
void cBoard::loadBlockerPrototypes()
{
    TRACE_BEGIN
    m_blockers = {nullptr, new cLockedItem(this), new cCagedItem(this), new cCagedItem(this), new cInformalItem(this)};
    // Slot 0 is null, so the loop starts at 1; starting at 0 would call loadXML through a null
    // pointer.
    for (UInt n = 1; n < m_blockers.size(); ++n)
    {
        m_blockers[n]->loadXML(document("Game/Board/Items/Blockers/blocker" + toString(n) + ".xml"));
        m_blockers[n]->hide();
    }
    // The prizes follow the same layout: null at 0, then prize1.xml for the crystal and prize2.xml
    // for the key.
    m_prizes = {nullptr, new cCrystalPrize(this), new cKeyPrize(this)};
    for (UInt n = 1; n < m_prizes.size(); ++n)
    {
        m_prizes[n]->loadXML(document("Game/Board/Items/Prizes/prize" + toString(n) + ".xml"));
        m_prizes[n]->hide();
    }
    TRACE_END("void cBoard::loadBlockerPrototypes()")
}
