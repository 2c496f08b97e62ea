/*
 * Collects matches, folds overlapping ones into one and turns the ready ones into score, combo and
 * score texts. A match enters through addMatch or addTestMatch, which both run addTo; matchAll
 * later takes each ready match out of the pending set, scores it with resolveMatch and lets it end
 * itself in match(). testMatchAll walks the test set in the same way without scoring, so it leaves
 * the combo alone. The combo colour and count carry over from one match to the next, so the order
 * of resolution affects the score.
 */
#include "src/Game/Board/Matcher.h"

#include "src/Game/Board/Board.h"

#include "src/Common/GameSounds.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/FlyTextEffect.h"
#include "src/Game/Board/BoardRules.h"

#include "engine/base/Parse.h"
#include "engine/base/Text.h"
#include "engine/files/StringManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Scavenger.h"

#include <algorithm>

namespace
{
void loadScoreStrings(Engine::iXML* _list, cMatcher::SCORE_STRINGS& _strings, Engine::Bool _numbered)
{
    const Engine::UInt count = _list->getChildCount();
    for (Engine::UInt i = 0; i < count; ++i)
    {
        Engine::iXML* child = nullptr;
        if (!_list->get(i, child))
            break;
        cMatcher::sScoreString record;
        record.number = i;
        if (_numbered)
        {
            // A missing "Combo" leaves 0, the number of a combo that has just started.
            record.number = 0;
            Engine::fromWString((*child)[L"Combo"], record.number);
        }
        const Engine::WString& key = (*child)[L"String"];
        const Engine::cStringManager* strings = Engine::cStringManager::getInstance();
        record.caption = strings ? strings->getString(key) : key;
        Engine::fromWString((*child)[L"Size"], record.sizeFactor);
        _strings.push_back(record);
    }
    if (!_strings.empty())
        _strings.back().isLast = true;
}

void releaseAll(cMatcher::MATCH_SET& _set)
{
    // The set is emptied before the first match dies, so it never holds a dead pointer while
    // realise runs.
    cMatcher::MATCH_SET matches;
    matches.swap(_set);
    for (cBasicMatch* match : matches)
        match->realise();
}
} // namespace

cMatcher::cMatcher() : m_rules(&cBoardRules::standard())
{
    TRACE_BEGIN
    Engine::iXML* root = document();
    if (root)
        loadXML(root);
    TRACE_END("cMatcher::cMatcher()")
}

cMatcher::cMatcher(Engine::iXML* _document) : m_document(_document), m_rules(&cBoardRules::standard())
{
    TRACE_BEGIN
    if (m_document)
        loadXML(m_document);
    TRACE_END("cMatcher::cMatcher(iXML* _document)")
}

cMatcher::~cMatcher() noexcept(false)
{
    TRACE_BEGIN
    auto prototypes = std::move(m_prototypes);
    // A null entry records that the document has no such element, so there is nothing to release.
    for (auto& [id, prototype] : prototypes)
        if (prototype)
            prototype->realise();
    releaseAll(m_pendingMatches);
    releaseAll(m_testMatches);
    TRACE_END_UNLESS_UNWINDING("cMatcher::~cMatcher()")
}

Engine::iXML* cMatcher::document()
{
    if (m_document)
        return m_document;
    // The resource manager keeps the document loaded for the whole run.
    Engine::cResourceManager* resources = Engine::cResourceManager::getInstance();
    return resources ? resources->getXML(FILE_NAME) : nullptr;
}

void cMatcher::loadXML(Engine::iXML* _root)
{
    TRACE_BEGIN
    try
    {
        Engine::iXML* node = nullptr;
        if (_root->get("Combo", node))
            loadScoreStrings(node, m_comboStrings, true);
        if (_root->get("Single", node))
            loadScoreStrings(node, m_singleStrings, false);
        Engine::iXML* specials = nullptr;
        if (_root->get("SpecMatches", specials))
        {
            // An absent attribute keeps the member's default, which is 4 for the bomb and 5 for
            // each lightning.
            Engine::fromWString((*specials)[L"BombMatchLength"], m_bombMatchLength);
            Engine::fromWString((*specials)[L"LineLightningMatchLength"], m_lineLightningMatchLength);
            Engine::fromWString((*specials)[L"CrossLightningMatchLength"], m_crossLightningMatchLength);
            if (specials->get("MatchBombPattern", node))
                m_matchBombPattern.loadXML(node);
            if (specials->get("BombPatterns", node))
                m_bombPatterns.loadXML(node);
            if (specials->get("FrogPatterns", node))
                m_frogPatterns.loadXML(node);
            if (specials->get("ExtinguisherPatterns", node))
                m_extinguisherPatterns.loadXML(node);
        }
    }
    catch (const Engine::cString& _error)
    {
        // The prefix is FILE_NAME even when the caller supplied the document. Errors of other
        // types pass this handler unchanged.
        throw Engine::cString(Engine::String(FILE_NAME) + ": " + _error);
    }
    TRACE_END("void cMatcher::loadXML(iXML* _root)")
}

// Takes ownership and repeats the search until nothing in the set overlaps. With A = {1,2,3} and B
// = {5,6,7} waiting, a new {3,4,5} is absorbed by A; the next pass finds that A now meets B, B
// absorbs A, and one match remains. The pointer passed in may therefore be dead on return.
void cMatcher::addTo(MATCH_SET& _set, cMatch* _match)
{
    TRACE_BEGIN
    _match->analyze();
    Engine::Bool merged = true;
    while (merged)
    {
        merged = false;
        for (cBasicMatch* pending : _set)
        {
            if (pending == _match || !pending->intersect(*_match))
                continue;
            // The pending match absorbs the new one and keeps its own main item and flags.
            pending->addGraph(*_match);
            _match->realise();
            // The survivor leaves the set while it is compared with the others and goes back in
            // once, after the loop. Erasing it ends this walk, hence the break below.
            _set.erase(pending);
            pending->analyze();
            _match = pending;
            merged = true;
            break;
        }
    }
    _set.insert(_match);
    TRACE_END("void cMatcher::addTo(MATCH_SET& _set, cMatch* _match)")
}

void cMatcher::addMatch(cMatch* _match)
{
    addTo(m_pendingMatches, _match);
}

void cMatcher::addTestMatch(cMatch* _match)
{
    addTo(m_testMatches, _match);
}

Engine::Bool cMatcher::resolveReady(MATCH_SET& _set, Engine::Bool _score, Engine::UInt& _total)
{
    TRACE_BEGIN
    // The walk starts again after every resolution: a match's resolution may change the set.
    Engine::Bool resolved = false;
    for (auto it = _set.begin(); it != _set.end();)
    {
        cBasicMatch* match = *it;
        if (!match->isReady())
        {
            ++it;
            continue;
        }
        // The match leaves the set before match() ends its life, because the set's ordering reads
        // the sequence through the stored pointers.
        _set.erase(it);
        if (_score)
            resolveMatch(match);
        // The size has to be read here; after match() the pointer is dead.
        _total += match->getSize();
        match->match();
        resolved = true;
        it = _set.begin();
    }
    return resolved;
    TRACE_END("Bool cMatcher::resolveReady(MATCH_SET& _set, Bool _score, UInt& _total)")
}

Engine::Bool cMatcher::matchAll()
{
    TRACE_BEGIN
    Engine::UInt total = 0;
    // Two ready matches of 3 and 4 items give a total of 7.
    const Engine::Bool resolved = resolveReady(m_pendingMatches, true, total);
    // The longest-match record counts everything resolved in one call.
    getRules().raiseMatchRecord(total);
    return resolved;
    TRACE_END("Bool cMatcher::matchAll()")
}

Engine::Bool cMatcher::testMatchAll()
{
    Engine::UInt total = 0;
    // The logical copy raises no record, so its total is dropped.
    return resolveReady(m_testMatches, false, total);
}

void cMatcher::cancel()
{
    TRACE_BEGIN
    MATCH_SET matches;
    // Working on a swapped copy keeps the loop valid if cancelling reaches the manager again; a
    // match added meanwhile stays pending.
    matches.swap(m_pendingMatches);
    for (cBasicMatch* match : matches)
        match->cancel();
    TRACE_END("void cMatcher::cancel()")
}

void cMatcher::resolveMatch(cMatch* _match)
{
    TRACE_BEGIN
    cBoardRules& rules = getRules();
    Engine::ULong score = 0;
    // Items whose block is not Free add nothing to the base score, though they still count in the
    // size that picks the length factor.
    for (const cBasicItem* item : _match->getNodes())
        if (item->getBlock() == cBasicItem::Free)
            score += rules.getMatchScore(item->getLevel(), item->getUpgrade());
    // The factor applies to the base alone and the fraction is cut off; the combo score is added
    // later, unmultiplied. A base of 30 with a factor of 1.5 gives 45, and a combo score of 10
    // then makes 55.
    score = Engine::ULong(Engine::Float(score) * rules.getLongMatchScore(_match->getSize()));

    const Engine::Vector2 point = _match->getMainPoint();
    cGameSounds* sounds = cGameSounds::getInstance();
    // There are three cases. A player's move that the sweep did not find extends the combo or
    // restarts it in its own colour. Another match containing the combo colour earns the current
    // combo score, and raises the count only when auto combo is on. A match without that colour
    // shows text 0 and leaves the combo as it was.
    if (!_match->isProcessing() && _match->isMoveMatch())
    {
        // The player's move leads the combo: it goes on in the same colour, or starts again.
        if (_match->hasColor(m_comboColor))
            ++m_comboCount;
        else
        {
            // A restart counts as 0, so two further moves in the same colour give 1 and 2; the
            // same number selects the combo text.
            m_comboCount = 0;
            m_comboColor = _match->getMatchColor();
            rules.hintColor(m_comboColor);
        }
        score += rules.getComboMatchScore(m_comboCount);
        showComboScores(m_comboCount, score, point);
        if (sounds)
            sounds->playComboMatch(Engine::Int(m_comboCount));
        rules.raiseComboRecord(m_comboCount);
    }
    else if (_match->hasColor(m_comboColor))
    {
        if (rules.isAutoComboEnabled())
            ++m_comboCount;
        score += rules.getComboMatchScore(m_comboCount);
        if (sounds)
            sounds->playComboMatch(Engine::Int(m_comboCount));
        showComboScores(m_comboCount, score, point);
        rules.raiseComboRecord(m_comboCount);
    }
    else
        showComboScores(0, score, point);
    rules.offerComboTip(point);
    // The level receives the score last, because showScores has to ask getScoreTaken before this
    // score is counted.
    rules.addScore(Engine::Long(score));
    TRACE_END("void cMatcher::resolveMatch(cMatch* _match)")
}

const cMatcher::sScoreString* cMatcher::chooseScoreString(const SCORE_STRINGS& _list, Engine::UInt _index)
{
    // The first fitting record wins. With numbers 0, 1 and 2, index 5 takes record 2, the last
    // one; with 0, 2 and 5, index 3 finds nothing, because a gap is not filled from below.
    for (const sScoreString& record : _list)
        if (record.number == _index || (record.number < _index && record.isLast))
            return &record;
    return nullptr;
}

Engine::WString cMatcher::scoreText(const sScoreString& _record, Engine::ULong _score)
{
    Engine::WString text = _record.caption;
    Engine::replaceAll(text, L"XXX", Engine::toWString(_score));
    return text;
}

void cMatcher::showScores(const SCORE_STRINGS& _list, Engine::UInt _index, Engine::ULong _score,
                          const Engine::Vector2& _position)
{
    TRACE_BEGIN
    // The text tells what the level counts: nothing while its bar stands at a crystal.
    const Engine::ULong taken = Engine::ULong(std::max<Engine::Long>(getRules().getScoreTaken(Engine::Long(_score)), 0));
    // A score of 0 still gets its text; only a real score of which nothing counts is silent. A
    // negative answer was raised to 0 before the unsigned cast, which would have made it huge.
    if (taken == 0 && _score != 0)
        return;
    cEffectsManager* effects = cEffectsManager::getInstance();
    cFlyTextEffect* text = effects ? effects->createEffect<cFlyTextEffect>("FlyTextEffect") : nullptr;
    if (!text)
        return;
    const sScoreString* record = chooseScoreString(_list, _index);
    if (!record)
    {
        // The effect already exists at this point, so it is given up before leaving.
        DISCARD(text);
        return;
    }
    // The record scales the effect's own multiplier instead of replacing it: 1.5 on top of 2 gives
    // 3.
    text->setMultiplier(record->sizeFactor * text->getMultiplier());
    if (cBoard* board = cBoard::getInstance())
    {
        text->setParent(board);
        // Over the board's columns only: beside it stand the level's bar and its labels, and the buttons.
        const Engine::Float left = board->getPosition().x - board->getSize().x / 2.0f;
        // The board's position is taken as its middle: x 400 with a width of 600 gives the range
        // 100 to 700.
        text->setArea(Engine::Vector2(left, 0.0f), Engine::Vector2(left + board->getSize().x, 0.0f));
    }
    text->startEffect(_position, scoreText(*record, taken));
    TRACE_END("void cMatcher::showScores(...)")
}

void cMatcher::showComboScores(const Engine::UInt& _index, const Engine::ULong& _score, const Engine::Vector2& _position)
{
    showScores(m_comboStrings, _index, _score, _position);
}

// Here the index is a place in the list, counted from 0 without gaps, so an index past the end
// takes the last record.
void cMatcher::showSingleScores(const Engine::UInt& _index, const Engine::ULong& _score,
                                const Engine::Vector2& _position)
{
    showScores(m_singleStrings, _index, _score, _position);
}
