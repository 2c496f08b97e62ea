#pragma once
#include "src/Game/Board/BoardPattern.h"
#include "src/Game/Board/Items/BasicItem.h"
#include "src/Game/Board/Matches/BasicMatch.h"

#include "engine/base/Point2.h"
#include "engine/base/Singleton.h"
#include "engine/base/Trace.h"
#include "engine/base/Types.h"
#include "engine/files/XML.h"

#include <map>
#include <set>
#include <vector>

class cBoardRules;

/// The board's match manager: collects the matches the items build, merges those that share an
/// item, resolves the ready ones once per board tick (score, combo, score text, tips) and keeps the
/// tuning of "Game/Board/Matches.xml": score texts, the lengths that make special actions, the
/// patterns of the special items and the match prototypes. Owns every match it holds and every
/// prototype. The live board's matches wait in the pending set; the matches of the board's logical
/// copy in the test set, resolved without scoring while a level is filled.
class cMatcher : public Engine::cSingleton<cMatcher>
{
public:
    using eItemColor = cBasicItem::eItemColor;
    using MATCH_SET = std::set<cBasicMatch*, sMatchOrder>;

    static constexpr const char* FILE_NAME = "Game/Board/Matches.xml";

    struct sScoreString
    {
        Engine::UInt number = 0;     // "Combo": the combo count; "Single": the place in the list
        Engine::WString caption;     // "XXX" stands for the score
        Engine::Bool isLast = false; // the last record of its list
        Engine::Float sizeFactor = 1.0f;
    };
    using SCORE_STRINGS = std::vector<sScoreString>;

    /// Reads "Game/Board/Matches.xml" through the resource manager.
    cMatcher();
    /// Reads the given document, which must outlive the manager (tests, tools).
    explicit cMatcher(Engine::iXML* _document);
    ~cMatcher() noexcept(false) override;

    virtual void loadXML(Engine::iXML* _root);
    virtual Engine::Bool hasMatches() const { return !m_pendingMatches.empty(); }
    /// Takes the match over, merging it with every pending match it shares an item with.
    virtual void addMatch(cMatch* _match);
    virtual Engine::Bool matchAll();
    virtual void addTestMatch(cMatch* _match);
    virtual Engine::Bool testMatchAll();
    virtual const eItemColor& getComboColor() const { return m_comboColor; }
    virtual const Engine::UInt& getComboCount() const { return m_comboCount; }
    /// Cancels every pending match; the test set and the combo stay.
    virtual void cancel();
    virtual const Engine::UInt& getBombMatchLength() const { return m_bombMatchLength; }
    virtual const Engine::UInt& getLineLightningMatchLength() const { return m_lineLightningMatchLength; }
    virtual const Engine::UInt& getCrossLightningMatchLength() const { return m_crossLightningMatchLength; }
    virtual cBoardPattern& getMatchBombPattern() { return m_matchBombPattern; }
    virtual const cBoardPattern& getMatchBombPattern() const { return m_matchBombPattern; }
    /// The pattern of an upgrade step; a step past the list takes the last pattern.
    virtual cBoardPattern& getBombPattern(const Engine::UInt& _number) { return m_bombPatterns.getPattern(_number); }
    virtual cBoardPattern& getFrogPattern(const Engine::UInt& _number) { return m_frogPatterns.getPattern(_number); }
    virtual cBoardPattern& getExtinguisherPattern(const Engine::UInt& _number)
    {
        return m_extinguisherPatterns.getPattern(_number);
    }

    void showComboScores(const Engine::UInt& _index, const Engine::ULong& _score, const Engine::Vector2& _position);
    void showSingleScores(const Engine::UInt& _index, const Engine::ULong& _score, const Engine::Vector2& _position);
    /// Scores one match: base, length factor, combo, tip, and the level's score.
    void resolveMatch(cMatch* _match);

    /// Reads the prototype of that id once (null when the file has no such element).
    template <class T> void prepareMatch(const Engine::String& _id);
    /// A new match copied from the id's prototype, owned by the caller; null without a prototype.
    template <class T> T* createMatch(const Engine::String& _id);

    const SCORE_STRINGS& getComboStrings() const { return m_comboStrings; }
    const SCORE_STRINGS& getSingleStrings() const { return m_singleStrings; }
    const MATCH_SET& getPendingMatches() const { return m_pendingMatches; }
    const MATCH_SET& getTestMatches() const { return m_testMatches; }
    /// The record shown for an index: the one of that number, else the last record when its number is
    /// below the index; null when none fits.
    static const sScoreString* chooseScoreString(const SCORE_STRINGS& _list, Engine::UInt _index);
    /// The record's caption with every "XXX" replaced by the score.
    static Engine::WString scoreText(const sScoreString& _record, Engine::ULong _score);

    cBoardRules& getRules() const { return *m_rules; }
    /// Rules other than the game's own (a test's); they must outlive the manager's use of them.
    void setRules(cBoardRules& _rules) { m_rules = &_rules; }

private:
    void addTo(MATCH_SET& _set, cMatch* _match);
    /// Resolves every ready match of the set (scoring them when asked); adds their sizes to _total.
    Engine::Bool resolveReady(MATCH_SET& _set, Engine::Bool _score, Engine::UInt& _total);
    void showScores(const SCORE_STRINGS& _list, Engine::UInt _index, Engine::ULong _score,
                    const Engine::Vector2& _position);
    Engine::iXML* document();

    MATCH_SET m_pendingMatches; // owned
    MATCH_SET m_testMatches;    // owned
    SCORE_STRINGS m_comboStrings;
    SCORE_STRINGS m_singleStrings;
    eItemColor m_comboColor = cBasicItem::AnyColor;
    Engine::UInt m_comboCount = 0;
    cBoardPattern m_matchBombPattern;
    cBoardPatterns m_bombPatterns;
    cBoardPatterns m_frogPatterns;
    cBoardPatterns m_extinguisherPatterns;
    Engine::UInt m_bombMatchLength = 4;
    Engine::UInt m_lineLightningMatchLength = 5;
    Engine::UInt m_crossLightningMatchLength = 5;
    std::map<Engine::String, cBasicMatch*> m_prototypes; // owned; null for an id without an element
    Engine::iXML* m_document = nullptr;                  // given by the caller; else the resource manager's
    cBoardRules* m_rules;                                // not owned
};

template <class T> void cMatcher::prepareMatch(const Engine::String& _id)
{
    TRACE_BEGIN
    if (m_prototypes.count(_id))
        return;
    Engine::iXML* root = document();
    Engine::iXML* node = nullptr;
    T* prototype = nullptr;
    if (root && root->get(_id, node))
    {
        prototype = new T;
        try
        {
            prototype->loadXML(node);
        }
        catch (...)
        {
            prototype->realise();
            throw;
        }
    }
    m_prototypes[_id] = prototype;
    TRACE_END("void cMatcher::prepareMatch(const String& _id)")
}

template <class T> T* cMatcher::createMatch(const Engine::String& _id)
{
    TRACE_BEGIN
    prepareMatch<T>(_id);
    cBasicMatch* prototype = m_prototypes[_id];
    return prototype ? new T(*static_cast<T*>(prototype)) : nullptr;
    TRACE_END("T* cMatcher::createMatch(const String& _id)")
}
