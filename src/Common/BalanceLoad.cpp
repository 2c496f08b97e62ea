// Reading "Balance.xml". Every required element that is missing throws a text naming it, and the load
// stops there. Counts from the file never size anything directly: each numbered element is looked up
// and appended in turn, so a count larger than the file backs fails at its first missing element.
// Besides the missing elements, values that later rules would divide by or fail on are refused here, so
// that a faulty file ends the start-up instead of a level.
#include "src/Common/Balance.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <algorithm>
#include <cstdint>

using namespace Engine;

namespace
{
// Being noreturn, it lets callers use a value straight after a failed check without a return of
// their own.
[[noreturn]] void refuse(const String& _text)
{
    throw cString(_text);
}

// Builds the names of numbered elements: "Stage" and 3 give "Stage3". The 64-bit number takes the
// wide loop counters below without narrowing.
String numbered(const char* _base, std::uint64_t _number)
{
    return _base + std::to_string(_number);
}

// Looks up a child element and ends the load with the text _missing if there is none, so callers
// can use the result without a null check.
iXML* required(iXML* _node, const String& _name, const String& _missing)
{
    iXML* child = nullptr;
    if (!_node->get(_name, child))
        refuse(_missing);
    return child;
}

iXML* required(iXML* _node, const String& _name)
{
    return required(_node, _name, _name + " not found!");
}

// Reads the value of a child element into _target, whose type selects the reading; a failed read
// ends the load like a missing element.
template <class T> void requiredText(iXML* _node, const String& _name, T& _target, const String& _missing)
{
    if (!_node->getNode(_name, _target))
        refuse(_missing);
}

template <class T> void requiredText(iXML* _node, const String& _name, T& _target)
{
    requiredText(_node, _name, _target, _name + " not found!");
}

String actText(UInt _act)
{
    return "act " + toString(_act);
}

// Fills one stage in place. _act and _index serve only the error texts.
void readStage(iXML* _node, UInt _act, UInt _index, sStage& _stage)
{
    readAttribute(_node, L"needStars", _stage.needStars);
    readAttribute(_node, L"crystals", _stage.crystals);
    readAttribute(_node, L"winScores", _stage.winScores);
    // The level's score bar and the finish panel divide by the winning score.
    if (_stage.winScores == 0)
        refuse("Stage" + toString(_index) + " of " + actText(_act) + ": winScores must be above 0!");
    // The order is that of the blocker kinds 1 to 4, which getBlocker relies on when it tests the
    // thresholds by position.
    std::array<Float, 4> probabilities{0.25f, 0.25f, 0.25f, 0.25f};
    readAttribute(_node, L"lockedProbability", probabilities[0]);
    readAttribute(_node, L"binded1Probability", probabilities[1]);
    readAttribute(_node, L"binded2Probability", probabilities[2]);
    readAttribute(_node, L"blockedProbability", probabilities[3]);
    const Float sum = ((probabilities[0] + probabilities[1]) + probabilities[2]) + probabilities[3];
    // The sum may be below 1: getBlocker draws only up to the last threshold it allows, so the
    // values act as weights relative to each other.
    if (sum > 1.0f)
        refuse("Stage" + toString(_index) + ": Incorrect blockers probabilities (sum > 1)!");
    if (sum < 0.0f)
        refuse("Stage" + toString(_index) + ": Incorrect blockers probabilities (sum < 0)!");
    // A running sum: a kind of probability 0 gets no room of its own, and the draw skips it.
    Float threshold = 0.0f;
    // Probabilities 0.1, 0.2, 0 and 0.3 become the thresholds 0.1, 0.3, 0.3 and 0.6; the third
    // kind has the same threshold as the second and so is never drawn.
    for (std::size_t kind = 0; kind < probabilities.size(); ++kind)
    {
        threshold += probabilities[kind];
        _stage.thresholds[kind] = threshold;
    }
}

// Reads the children by position, whatever their names, until there is no next one; the name is
// kept only for the error texts.
void readRoundTimes(iXML* _time, UInt _act, std::vector<sRoundTimes>& _list)
{
    iXML* node = nullptr;
    String name;
    for (UInt index = 0; _time->get(index, node, &name); ++index)
    {
        sRoundTimes times;
        readAttribute(node, L"difficulty", times.difficulty);
        readAttribute(node, L"bronze", times.bronze);
        readAttribute(node, L"silver", times.silver);
        readAttribute(node, L"gold", times.gold);
        // The gold time is put in before the "start" attribute is read, so it is the start time
        // unless that attribute replaces it.
        times.start = times.gold;
        readAttribute(node, L"start", times.start);
        // The time bar and the medal marks divide by these.
        if (!(0.0f < times.bronze && times.bronze < times.silver && times.silver < times.gold))
            refuse("Time for " + actText(_act) + ": " + name + " needs 0 < bronze < silver < gold!");
        // Both checks are written as a negated "good" case, so a value that is not a number fails
        // them too.
        if (!(times.start > 0.0f))
            refuse("Time for " + actText(_act) + ": " + name + " needs a start above 0!");
        _list.push_back(times);
    }
    // getRoundTimes takes the front entry without a check, so the list must not be empty.
    if (_list.empty())
        refuse("Time for act " + toString(_act) + " is emplty!");
    // getRoundTimes stops at the first entry above the wanted difficulty, which needs ascending
    // order. The stable sort keeps file order among equal difficulties, so the last of them in the
    // file is the one used.
    std::stable_sort(_list.begin(), _list.end(),
                     [](const sRoundTimes& _a, const sRoundTimes& _b) { return _a.difficulty < _b.difficulty; });
}

// Fills the act's score tables so that the scoring getters can index them directly: each table is
// either complete for its range or the load has ended.
void readItemScores(iXML* _scores, UInt _act, sAct& _target)
{
    requiredText(_scores, "Crystal", _target.crystalScore);
    requiredText(_scores, "ForceCrystalWeight", _target.ForceCrystalWeight);
    requiredText(_scores, "FreeMultiplier", _target.FreeMultiplier);
    requiredText(_scores, "BlockedMultiplier", _target.BlockedMultiplier);

    iXML* match = required(_scores, "Match");
    for (UInt level = 0; level < _target.matchScores.size(); ++level)
    {
        iXML* levelNode = required(match, numbered("Level", level));
        std::vector<ULong>& list = _target.matchScores[level];
        list.clear();
        // The steps must be named Up0, Up1 and so on without a gap, since the number of children
        // sets how many are looked up: three children need Up0 to Up2. A level without children
        // keeps an empty list, for which getMatchScore gives 0.
        for (UInt step = 0; step < levelNode->getNodeCount(); ++step)
        {
            ULong score = 0;
            requiredText(levelNode, numbered("Up", step), score);
            list.push_back(score);
        }
    }

    iXML* blockers = required(_scores, "Blockers");
    // The order must match the item block kinds 0 to 4, because getUnblockScore uses the kind as
    // the index.
    const char* blockerNames[] = {"Free", "Locked", "Binded1", "Binded2", "Blocked"};
    _target.unblockScores.fill(0);
    for (std::size_t kind = 0; kind < _target.unblockScores.size(); ++kind)
        requiredText(blockers, blockerNames[kind], _target.unblockScores[kind],
                     String("Blockers:") + blockerNames[kind] + " not found!");

    iXML* longMatch = required(_scores, "LongMatch");
    readAttribute(longMatch, L"max", _target.longMatchMax);
    readAttribute(longMatch, L"min", _target.longMatchMin);
    // The first long match would look up a length that has no multiplier.
    if (_target.longMatchMin > _target.longMatchMax)
        refuse("LongMatch for " + actText(_act) + ": min " + toString(_target.longMatchMin) + " is above max " +
               toString(_target.longMatchMax) + "!");
    // Both ends are included, so every length from min to max has an entry and the lookup in
    // getLongMatchScore finds one. The 64-bit counter can pass even the largest UInt; a counter of
    // that type would wrap round and never end the loop.
    for (std::uint64_t length = _target.longMatchMin; length <= _target.longMatchMax; ++length)
    {
        Float multiplier = 0.0f;
        requiredText(longMatch, numbered("Length", length), multiplier);
        _target.longMatch[static_cast<UInt>(length)] = multiplier;
    }

    iXML* combo = required(_scores, "ComboMatch");
    readAttribute(combo, L"time", _target.comboTime);
    UInt max = 0;
    readAttribute(combo, L"max", max);
    // Entry 0 is a placeholder worth 0, so that Combo1 lands at index 1. It also keeps the list
    // filled when max is 0, and getComboMatchScore relies on that when it takes the size minus 1.
    _target.comboScores.assign(1, 0);
    for (std::uint64_t number = 1; number <= max; ++number)
    {
        ULong score = 0;
        requiredText(combo, numbered("Combo", number), score);
        _target.comboScores.push_back(score);
    }
}

// The attributes normal, bronze, silver and gold, each followed by _suffix.
void readMedalValues(iXML* _node, const WString& _suffix, sMedalValues& _target)
{
    // The joined name is a temporary that lives until the call ends, so the pointer from c_str is
    // valid for the whole read.
    readAttribute(_node, (L"normal" + _suffix).c_str(), _target.normal);
    readAttribute(_node, (L"bronze" + _suffix).c_str(), _target.bronze);
    readAttribute(_node, (L"silver" + _suffix).c_str(), _target.silver);
    readAttribute(_node, (L"gold" + _suffix).c_str(), _target.gold);
}

// Fills an act that was newly added to the list, so the lists and the long match table it appends
// to start empty.
void readAct(iXML* _node, UInt _act, sAct& _target)
{
    readAttribute(_node, L"StarsPerHearts", _target.StarsPerHearts);
    readAttribute(_node, L"difficulty", _target.difficulty);
    readAttribute(_node, L"minDifficulty", _target.minDifficulty);
    readAttribute(_node, L"rangeDifficulty", _target.rangeDifficulty);
    readAttribute(_node, L"blockers", _target.blockers);
    readAttribute(_node, L"blockersPerDifficulty", _target.blockersPerDifficulty);
    readAttribute(_node, L"blockersOnlyStart", _target.blockersOnlyStart);

    iXML* stages = required(_node, "Stages");
    // Starting at 0 means that a count which is not read is refused below just like a count of 0.
    UInt count = 0;
    readAttribute(stages, L"count", count);
    // Every stage getter needs one stage at least.
    if (count == 0)
        refuse("Stages of " + actText(_act) + ": count is 0!");
    for (std::uint64_t index = 0; index < count; ++index)
    {
        iXML* stageNode = required(stages, numbered("Stage", index), numbered("Stage", index) + " not found!");
        // The stage is added first and then filled in place; the reference from back() is used
        // only until the next one is added.
        _target.stages.emplace_back();
        readStage(stageNode, _act, static_cast<UInt>(index), _target.stages.back());
    }

    iXML* stars = required(_node, "LevelStars");
    readMedalValues(stars, L"", _target.stars);
    // The same element holds both sets: "gold" is the plain reward and "goldBonus" the extra one.
    readMedalValues(stars, L"Bonus", _target.bonusStars);
    readAttribute(stars, L"multiBonusByDif", _target.multiBonusByDif);
    readMedalValues(required(_node, "LevelScores"), L"Bonus", _target.bonusScores);

    readRoundTimes(required(_node, "Time"), _act, _target.roundTimes);
    readItemScores(required(_node, "ItemScores"), _act, _target);

    iXML* matchLength = required(_node, "MatchLength");
    readAttribute(matchLength, L"match", _target.match);
    readAttribute(matchLength, L"upgrade1", _target.upgrade1);
    readAttribute(matchLength, L"upgrade2", _target.upgrade2);
}
} // namespace

// Reads the sections in a fixed order and throws at the first fault. Values read up to then stay
// changed, so a balance whose load has thrown is only partly filled.
void cBalance::loadXML(iXML* _xml_doc)
{
    TRACE_BEGIN
    readAttribute(_xml_doc, L"AutoComboEnable", AutoComboEnable);
    readAttribute(_xml_doc, L"MultiplyStarsBonusByDif", MultiplyStarsBonusByDif);

    readAttribute(required(_xml_doc, "TimePack"), L"time", time);

    iXML* item = required(_xml_doc, "DefaultItem");
    readAttribute(item, L"MovingSpeed", MovingSpeed);
    readAttribute(item, L"AccelerationSpeed", AccelerationSpeed);
    readAttribute(item, L"DestroyDelay", DestroyDelay);
    readAttribute(item, L"EyesAnimationTime", EyesAnimationTime);
    readAttribute(item, L"EyesCloseDelay", EyesCloseDelay);
    readAttribute(item, L"EyesOpenDelay", EyesOpenDelay);
    readAttribute(item, L"InterchangeDistantion", InterchangeDistantion);
    readAttribute(item, L"InterchangeTime", InterchangeTime);
    readAttribute(item, L"InterchangeBackTime", InterchangeBackTime);
    readAttribute(item, L"IncorrectMoveTime", IncorrectMoveTime);
    readAttribute(item, L"RestoreFrontTime", RestoreFrontTime);
    readAttribute(item, L"AfterDestroyWaitTime", AfterDestroyWaitTime);

    iXML* hearts = required(_xml_doc, "Hearts");
    readAttribute(hearts, L"TimePerHeart", TimePerHeart);
    readAttribute(hearts, L"StartHeartsCount", StartHeartsCount);
    readAttribute(hearts, L"HeartsCount", HeartsCount);

    iXML* node = nullptr;
    // FreeStuff and BuyPacks are optional: without them the members keep the values they had.
    if (_xml_doc->get("FreeStuff", node))
    {
        readAttribute(node, L"OnTellAFriend", OnTellAFriend);
        readAttribute(node, L"OnSubscribe", OnSubscribe);
    }
    if (_xml_doc->get("BuyPacks", node))
        readAttribute(node, L"TonusCost", TonusCost);

    iXML* acts = required(_xml_doc, "Acts");
    UInt count = 0;
    readAttribute(acts, L"count", count);
    // Every act getter needs one act at least.
    if (count == 0)
        refuse("Acts: count is 0!");
    // Emptied first, so that loading again replaces the acts instead of adding to them.
    m_acts.clear();
    for (std::uint64_t index = 0; index < count; ++index)
    {
        iXML* actNode = required(acts, numbered("Act", index), numbered("Act", index) + " not found!");
        m_acts.emplace_back();
        readAct(actNode, static_cast<UInt>(index), m_acts.back());
    }

    iXML* upgrades = required(_xml_doc, "Upgrades");
    for (UInt colour = 0; colour < ColoursCount; ++colour)
    {
        iXML* colourNode = required(upgrades, numbered("Color", colour));
        for (UInt level = 0; level < ItemLevelsCount; ++level)
        {
            iXML* levelNode = required(colourNode, numbered("Level", level));
            // MaxUpgrade is the highest step, not a count: 2 reads Upgrade0 to Upgrade2, and
            // getMaxUpgrade then gives 3 - 1 = 2. Even 0 reads one step, so the list is never
            // empty and that subtraction cannot wrap.
            UInt maxUpgrade = 0;
            readAttribute(levelNode, L"MaxUpgrade", maxUpgrade);
            std::vector<sUpgrade>& steps = m_upgrades[colour][level];
            steps.clear();
            for (std::uint64_t step = 0; step <= maxUpgrade; ++step)
            {
                iXML* stepNode = required(levelNode, numbered("Upgrade", step));
                sUpgrade upgrade;
                readAttribute(stepNode, L"Price", upgrade.Price);
                readAttribute(stepNode, L"CoinPrice", upgrade.CoinPrice);
                readAttribute(stepNode, L"Autobuy", upgrade.Autobuy);
                readAttribute(stepNode, L"NeedHouseCount", upgrade.NeedHouseCount);
                steps.push_back(upgrade);
            }
        }
    }

    // This has to follow the acts, because the draw is scaled by the number of stages in the last
    // act.
    pickRandomStage();
    TRACE_END("void cBalance::loadXML(iXML* xml_doc)")
}
