/*
 * Drives the match manager without a board: loose items are bound into matches, queued with
 * addMatch and resolved by matchAll, and the results are read from the spy rules and the manager's
 * getters. A match that resolves takes its items with it, while a cancelled one leaves them alive,
 * so tests that cancel delete those items themselves. Only one manager can exist at a time; the
 * fixture therefore builds a fresh one for each test, and combo state carries over only between
 * matches of the same test.
 */
#include "src/Game/Board/Matcher.h"

#include "tests/unit/src/Game/Board/BoardText.h"

#include <gtest/gtest.h>

namespace
{
using Color = cBasicItem::eItemColor;

// A match that is never ready, and one that counts how often a prototype was read.
struct cWaitingMatch : cBasicMatch
{
    Engine::Bool isReady() const override { return false; }
};
struct cCountingMatch : cBasicMatch
{
    // Static, because the prototype and its copies are separate objects and the count must cover
    // them together. It outlives a test, so a test resets it before counting.
    static inline int loads = 0;
    Engine::UInt time = 0;
    void loadXML(Engine::iXML* _node)
    {
        ++loads;
        Engine::fromWString((*_node)[L"Time"], time);
    }
};

struct MatcherTest : testing::Test
{
    // The board objects may throw from their destructors; a test fixture may not.
    ~MatcherTest() noexcept override {}
    // Members are destroyed in reverse order: the matcher, declared last, goes before the settings
    // and the rules it was given.
    BoardText::cSpyRules rules;
    // Combo numbers skip 2, the Single records carry no number, some records lack a Size and no
    // cross-lightning length is given, so that gaps and defaults can be tested.
    std::unique_ptr<Engine::cXML> settings = BoardText::parseXML(
        "<Matches><Combo><R Combo='0' String='Combo!' Size='1.5'/><R Combo='1' String='Combo XXX'/>"
        "<R Combo='3' String='Mega XXX (XXX)' Size='2'/></Combo>"
        "<Single><R String='+XXX'/><R String='++XXX' Size='1.25'/></Single>"
        "<SpecMatches BombMatchLength='6' LineLightningMatchLength='7'>"
        "<MatchBombPattern ForAll='1'/><FrogPatterns><P/><P><a Point='2,2'/></P></FrogPatterns></SpecMatches>"
        "<Counted Time='42'/></Matches>");
    cMatcher matcher{settings.get()};
    MatcherTest() { matcher.setRules(rules); }

    // A match of loose items (the matcher owns it, the items die with its resolution).
    cBasicMatch* loose(std::vector<cBasicItem*> _items, Engine::Bool _move = false, Engine::Bool _sweep = false)
    {
        auto* match = new cBasicMatch;
        for (cBasicItem* item : _items)
            match->addNode(item);
        // Only a match with the move flag set and the processing flag clear leads a combo; the
        // others can merely follow one.
        match->setMoveMatch(_move);
        match->setProcessing(_sweep);
        return match;
    }
    static std::vector<cBasicItem*> items(int _count, int _colour)
    {
        std::vector<cBasicItem*> list;
        for (int i = 0; i < _count; ++i)
            list.push_back(new cBasicItem(Color(_colour), cBasicItem::eItemLevel(0)));
        return list;
    }
};

TEST_F(MatcherTest, ReadsScoreTextsLengthsAndPatterns)
{
    const auto& combo = matcher.getComboStrings();
    ASSERT_EQ(combo.size(), 3u);
    EXPECT_EQ(combo[2].number, 3u);
    EXPECT_EQ(combo[2].caption, L"Mega XXX (XXX)") << "no string table: the key stands";
    EXPECT_FLOAT_EQ(combo[0].sizeFactor, 1.5f);
    EXPECT_FLOAT_EQ(combo[1].sizeFactor, 1.0f);
    EXPECT_TRUE(combo[2].isLast);
    EXPECT_FALSE(combo[1].isLast);
    const auto& single = matcher.getSingleStrings();
    ASSERT_EQ(single.size(), 2u);
    // A Single record has no number of its own, so its position counts: the second record gets 1.
    EXPECT_EQ(single[1].number, 1u);
    EXPECT_EQ(matcher.getBombMatchLength(), 6u);
    EXPECT_EQ(matcher.getLineLightningMatchLength(), 7u);
    EXPECT_EQ(matcher.getCrossLightningMatchLength(), 5u) << "an absent attribute keeps the default";
    EXPECT_TRUE(matcher.getMatchBombPattern().isForAll());
    EXPECT_EQ(matcher.getFrogPattern(1).getPoints().size(), 1u);
    EXPECT_TRUE(matcher.getBombPattern(0).getPoints().empty()) << "no list: an empty pattern";
    EXPECT_EQ(matcher.getComboColor(), cBasicItem::AnyColor);
}

TEST_F(MatcherTest, ChoosesTheScoreRecordByNumberOrTheLastOne)
{
    // Index 2 falls into the gap between records 1 and 3 and gets nothing, while 9 lies past the
    // end and gets the last record. Each XXX of a caption is replaced, so the score 50 appears
    // twice in the Mega text.
    const struct
    {
        Engine::UInt index;
        const wchar_t* text; // null: no record
    } cases[] = {{0, L"Combo!"}, {1, L"Combo 50"}, {2, nullptr}, {3, L"Mega 50 (50)"}, {9, L"Mega 50 (50)"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        const auto* record = cMatcher::chooseScoreString(matcher.getComboStrings(), c.index);
        ASSERT_EQ(record != nullptr, c.text != nullptr);
        if (record)
        {
            EXPECT_EQ(cMatcher::scoreText(*record, 50), c.text);
        }
    }
    EXPECT_EQ(cMatcher::chooseScoreString({}, 0), nullptr);
}

TEST_F(MatcherTest, AMatchSharingAnItemMergesIntoThePendingOne)
{
    auto a = items(3, 1);
    auto b = items(2, 1);
    // Sharing a[2] forces the merge: 3 items and 3 items with one in common make 5.
    b.insert(b.begin(), a[2]);
    cBasicMatch* first = loose(a, true);
    matcher.addMatch(first);
    matcher.addMatch(loose(b, false, true));
    ASSERT_EQ(matcher.getPendingMatches().size(), 1u);
    cBasicMatch* merged = *matcher.getPendingMatches().begin();
    EXPECT_EQ(merged, first);
    EXPECT_EQ(merged->getSize(), 5u);
    EXPECT_EQ(merged->getMainItem(), a[0]);
    EXPECT_TRUE(merged->isMoveMatch());
    EXPECT_FALSE(merged->isProcessing()) << "the pending match keeps its flags";
    EXPECT_TRUE(b[2]->isMatched()) << "analysed again after the merge";
    EXPECT_TRUE(matcher.matchAll());
    EXPECT_FALSE(matcher.hasMatches());
}

TEST_F(MatcherTest, AMatchJoiningTwoPendingOnesLeavesOne)
{
    auto a = items(3, 2);
    auto b = items(3, 2);
    matcher.addMatch(loose(a));
    matcher.addMatch(loose(b));
    ASSERT_EQ(matcher.getPendingMatches().size(), 2u);
    // The bridge match holds one item of each pending match and a new one, so the merge must not
    // stop at the first hit: 3 + 3 + 1 = 7 items.
    auto bridge = items(1, 2);
    matcher.addMatch(loose({a[1], bridge[0], b[1]}));
    ASSERT_EQ(matcher.getPendingMatches().size(), 1u);
    EXPECT_EQ((*matcher.getPendingMatches().begin())->getSize(), 7u);
    matcher.matchAll();
}

TEST_F(MatcherTest, MatchesThatAreNotReadyWait)
{
    auto* waiting = new cWaitingMatch;
    auto list = items(3, 0);
    for (cBasicItem* item : list)
        waiting->addNode(item);
    matcher.addMatch(waiting);
    EXPECT_FALSE(matcher.matchAll());
    EXPECT_TRUE(rules.scores.empty());
    matcher.cancel();
    EXPECT_FALSE(matcher.hasMatches());
    for (cBasicItem* item : list)
    {
        EXPECT_TRUE(item->isValid()) << "cancel clears the items' flags";
        delete item;
    }
}

TEST_F(MatcherTest, ScoresTheItemsTheLengthAndTruncatesTowardZero)
{
    // 10 + (20 + 2) + 0 (blocked) + 30, times 1.5 for four items
    auto list = items(4, 3);
    list[1]->setLevel(cBasicItem::eItemLevel(1));
    list[1]->setUpgrade(2);
    list[2]->setBlock(cBasicItem::BoundOnce);
    list[3]->setLevel(cBasicItem::eItemLevel(2));
    // A sweep with no combo to follow earns no bonus, which leaves the bare sum: 62 x 1.5 = 93.
    matcher.addMatch(loose(list, false, true));
    matcher.matchAll();
    EXPECT_EQ(rules.scores, (std::vector<Engine::Long>{93}));

    auto odd = items(4, 3);
    odd[0]->setUpgrade(1); // 41 x 1.5 = 61.5
    matcher.addMatch(loose(odd, false, true));
    matcher.matchAll();
    EXPECT_EQ(rules.scores.back(), 61);
}

// The score is what the step itself earns; count and comboColour are the manager's state after it.
struct sComboStep
{
    const char* name;
    int colour;
    bool move, sweep, autoCombo;
    Engine::Long score;
    Engine::UInt count;
    int comboColour;
};

TEST_F(MatcherTest, TheMoveLeadsTheComboAndSweepsFollowIt)
{
    // three plain items score 30; the combo adds 100 x (count + 1)
    const sComboStep steps[] = {
        {"first move: the combo starts", 1, true, false, false, 130, 0, 1},
        {"same colour moved again", 1, true, false, false, 230, 1, 1},
        {"a sweep in the colour adds without counting", 1, false, true, false, 230, 1, 1},
        {"a sweep counts with AutoComboEnable", 1, false, true, true, 330, 2, 1},
        {"a move that does not lead follows like a sweep", 1, false, false, false, 330, 2, 1},
        {"a sweep of another colour is no combo", 2, false, true, true, 30, 2, 1},
        {"a move of another colour restarts it", 2, true, false, false, 130, 0, 2},
        {"a processing move match does not lead", 2, true, true, false, 130, 0, 2},
    };
    // The steps share one matcher and depend on their order. The second move in colour 1 raises
    // the count to 1 and earns 30 + 100 x 2 = 230; the sweep with autoCombo on raises it to 2 and
    // earns 330. The colour 2 sweep gets its bare 30 and leaves the combo alone, and the last step
    // earns 130 without raising the count.
    for (const sComboStep& s : steps)
    {
        SCOPED_TRACE(s.name);
        rules.autoCombo = s.autoCombo;
        matcher.addMatch(loose(items(3, s.colour), s.move, s.sweep));
        ASSERT_TRUE(matcher.matchAll());
        EXPECT_EQ(rules.scores.back(), s.score);
        EXPECT_EQ(matcher.getComboCount(), s.count);
        EXPECT_EQ(matcher.getComboColor(), Color(s.comboColour));
    }
    // Two entries for eight steps: a match that continues a combo gives no new hint.
    EXPECT_EQ(rules.hints, (std::vector<Color>{Color(1), Color(2)})) << "the board highlights each new combo";
}

TEST_F(MatcherTest, CancelLeavesTheTestSetAndTheCombo)
{
    // This resolved move sets the combo colour to 4 and leaves the one score that must still stand
    // alone at the end.
    matcher.addMatch(loose(items(3, 4), true));
    matcher.matchAll();
    auto pending = items(3, 4);
    auto test = items(3, 5);
    matcher.addMatch(loose(pending));
    matcher.addTestMatch(loose(test));
    matcher.cancel();
    EXPECT_FALSE(matcher.hasMatches());
    EXPECT_EQ(matcher.getTestMatches().size(), 1u);
    EXPECT_EQ(matcher.getComboColor(), Color(4));
    for (cBasicItem* item : pending)
        delete item;
    EXPECT_TRUE(matcher.testMatchAll());
    EXPECT_EQ(rules.scores.size(), 1u) << "test matches score nothing";
}

TEST_F(MatcherTest, PrototypesAreReadOnceAndCopiedForEveryUse)
{
    cCountingMatch::loads = 0;
    cCountingMatch* first = matcher.createMatch<cCountingMatch>("Counted");
    cCountingMatch* second = matcher.createMatch<cCountingMatch>("Counted");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->time, 42u);
    EXPECT_EQ(cCountingMatch::loads, 1);
    first->realise();
    second->realise();
    EXPECT_EQ(matcher.createMatch<cCountingMatch>("Missing"), nullptr);
    EXPECT_EQ(matcher.createMatch<cCountingMatch>("Missing"), nullptr);
    EXPECT_EQ(cCountingMatch::loads, 1);
}

// A plain TEST, because the fixture's own manager would already make the first construction here
// throw.
TEST(Matcher, ASecondManagerIsRefused)
{
    cMatcher first(nullptr);
    EXPECT_THROW(cMatcher second(nullptr), const char*);
}
} // namespace
