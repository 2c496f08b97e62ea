// The match manager against a real player and tip catalogue on the headless game: the longest-match and
// longest-combo records and the combo tip, reached through the standard rules.
#include "src/Game/Board/Matcher.h"

#include "src/Common/Player.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/Game/Board/BoardText.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

namespace
{
using Color = cBasicItem::eItemColor;

/// Spy scores, but the records and the tip go to the game's player and catalogue.
struct MatcherRecords : testing::Test
{
    ~MatcherRecords() noexcept override {}
    TestSupport::cEngineHarness harness{TestSupport::gameOptions(125)};
    BoardText::cSpyRules rules;
    std::unique_ptr<cMatcher> matcher;
    cPlayer* player = nullptr;

    void SetUp() override
    {
        TestSupport::writeGameData(harness);
        TestSupport::allowFramesOf(harness, 0.125f);
        TestSupport::startGame(harness);
        player = new cPlayer(L"Recorder");
        matcher = std::make_unique<cMatcher>(nullptr);
        matcher->setRules(rules);
    }
    /// One ready match of _count plain items of _colour, resolved at once.
    void resolve(int _count, int _colour, bool _move)
    {
        auto* match = new cBasicMatch;
        for (int i = 0; i < _count; ++i)
            match->addNode(new cBasicItem(Color(_colour), cBasicItem::eItemLevel(0)));
        match->setMoveMatch(_move);
        matcher->addMatch(match);
        ASSERT_TRUE(matcher->matchAll());
    }
};

TEST_F(MatcherRecords, TheRecordsOnlyGrowAndOnlyOnceTheFirstActIsComplete)
{
    player->setActComplete(0, false);
    resolve(5, 1, true);
    resolve(5, 1, true);
    EXPECT_EQ(player->getMaxMatchLength(), 0u);
    EXPECT_EQ(player->getMaxComboLength(), 0u);

    player->setActComplete(0, true);
    resolve(3, 1, true); // combo 2
    EXPECT_EQ(player->getMaxMatchLength(), 3u);
    EXPECT_EQ(player->getMaxComboLength(), 2u);

    // two matches resolved in one call count together
    for (int colour : {1, 2})
    {
        auto* match = new cBasicMatch;
        for (int i = 0; i < 3; ++i)
            match->addNode(new cBasicItem(Color(colour), cBasicItem::eItemLevel(0)));
        matcher->addMatch(match);
    }
    ASSERT_TRUE(matcher->matchAll());
    EXPECT_EQ(player->getMaxMatchLength(), 6u);

    resolve(4, 3, true); // a new combo starts at 0
    EXPECT_EQ(player->getMaxMatchLength(), 6u) << "a shorter match leaves the record";
    EXPECT_EQ(player->getMaxComboLength(), 2u) << "a shorter combo leaves the record";
}

TEST_F(MatcherRecords, TheComboTipWaitsForTheTimeBarTipAndShowsOnce)
{
    cTutorials* tips = cTutorials::getInstance();
    resolve(3, 1, true);
    EXPECT_FALSE(tips->isTipShowing()) << "the time-bar tip is not learned yet";

    tips->complete(Tip_TIME_BAR);
    resolve(3, 1, true);
    ASSERT_TRUE(tips->isTipShowing());
    EXPECT_EQ(tips->getCurrentTip(), Tip_GAME_COMBO);
    EXPECT_EQ(tips->getCurrentWindow(), tips->getWindow(0)) << "the board's window";

    tips->complete(Tip_GAME_COMBO); // the player read it
    tips->clear();
    harness.stepFrames(40); // the pause between tips runs out
    resolve(3, 1, true);
    EXPECT_FALSE(tips->isTipShowing()) << "a learned tip stays away";
    EXPECT_EQ(rules.scores.size(), 3u) << "every match still scores";
}
} // namespace
