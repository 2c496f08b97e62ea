// The score texts of the match manager, made by the effects manager on the headless engine.
#include "src/Game/Board/Matcher.h"

#include "src/Common/EffectsManager.h"
#include "src/Effects/FlyTextEffect.h"
#include "tests/unit/src/Effects/EffectTest.h"
#include "tests/unit/src/Game/Board/BoardText.h"

#include <gtest/gtest.h>

namespace
{
const char* const SCORE_EFFECTS = R"(<Effects><FlyTextEffect Visible="0" Enable="1" Multiplier="2" Delay="1"/></Effects>)";

std::vector<cFlyTextEffect*> flyTexts(const cEffectsManager& _manager)
{
    std::vector<cFlyTextEffect*> texts;
    for (Engine::cView* view : _manager.getRoot()->getChildren())
        if (auto* text = dynamic_cast<cFlyTextEffect*>(view); text && text->isVisible())
            texts.push_back(text);
    return texts;
}

TEST(MatcherScores, TheChosenRecordFliesWithItsScoreAndSize)
{
    TestSupport::cEffectScene scene(16, SCORE_EFFECTS);
    cEffectsManager manager;
    const auto settings = BoardText::parseXML(
        "<Matches><Combo><R Combo='1' String='Combo XXX!' Size='1.5'/></Combo></Matches>");
    cMatcher matcher(settings.get());

    matcher.showComboScores(0, 40, Engine::Vector2(100.0f, 200.0f));
    EXPECT_TRUE(flyTexts(manager).empty()) << "no record for combo 0: nothing shown";

    matcher.showComboScores(3, 40, Engine::Vector2(100.0f, 200.0f));
    const auto texts = flyTexts(manager);
    ASSERT_EQ(texts.size(), 1u) << "the last record stands for longer combos";
    EXPECT_EQ(texts[0]->getText(), L"Combo 40!");
    EXPECT_FLOAT_EQ(texts[0]->getMultiplier(), 3.0f);
    EXPECT_NEAR(texts[0]->getStartPosition().x, 100.0f, 20.0f);
}
} // namespace
