// The buy-time dialog over a running level: which packs the stars pay for, a pack bought with exactly its
// price, a click on a pack it cannot afford, and the pack's budget reaching the time bar as an animated
// change, at once without the flying effect and only when the flight lands with it.
#include "src/Game/BuyTimeDialog.h"

#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextButton.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/CurrencyText.h"
#include "src/Common/ScrollableList.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Game.h"
#include "src/Game/StartLevelCounter.h"
#include "src/Game/TimeBar.h"
#include "tests/unit/src/Game/LevelFixture.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;

namespace
{
/// A level past its count-down with the dialog of two packs: 5 for 10 stars and 20 for 150.
class BuyTime : public TestSupport::cLevelFixture
{
protected:
    /// Opens the dialog over the level as a modal window, which then takes clicks.
    void showDialog()
    {
        dialog->showModal(game, nullptr, nullptr);
        dialog->enable();
    }
    /// _trailLife above 0 gives the flying effect's particles that live time instead of the game's own.
    void open(bool _withFlight = false, float _trailLife = 0.0f)
    {
        if (_withFlight)
            TestSupport::copySampleData(harness, {"Effects", "Particles"});
        if (_trailLife > 0.0f)
            harness.data("Effects/Effects.xml", R"(<Effects><AppendStepsEffect Visible="0" Enable="1" )"
                                                R"(pyro_file="Particles/trail.pyro" LiveTime=")" +
                                                    std::to_string(_trailLife) + R"("/></Effects>)");
        start();
        if (_withFlight)
            effects = std::make_unique<cEffectsManager>();
        game->startGame(false);
        ASSERT_TRUE(stepUntil([&] { return !game->getStartCounter()->isShown(); }, 40));
        dialog = new cBuyTimeDialog(root);
        for (const auto& [button, pack] : dialog->getPacks())
            (pack.price == 10 ? small : big) = button;
        ASSERT_NE(small, nullptr);
        ASSERT_NE(big, nullptr);
    }
    void TearDown() override
    {
        if (root && cView::isValid(root))
            delete root;
        root = nullptr;
        effects.reset();
    }

    std::unique_ptr<cEffectsManager> effects;
    cBuyTimeDialog* dialog = nullptr;
    cCompositeButton* small = nullptr;
    cCompositeButton* big = nullptr;
};

TEST_F(BuyTime, OnlyThePacksTheStarsPayForTakeClicks)
{
    open();
    EXPECT_EQ(dialog->getList()->getItemsCount(), 2u);
    EXPECT_EQ(dialog->getPacks().at(small).amount, 5u);
    EXPECT_EQ(dialog->getPacks().at(big).amount, 20u);
    showDialog();
    EXPECT_EQ(dialog->getStarsText()->getText(), L"100");
    EXPECT_TRUE(small->isEnabled());
    EXPECT_FALSE(big->isEnabled()) << "150 stars for a player with 100";

    cPlayer::getInstance()->setStars(150);
    dialog->updatePacks();
    EXPECT_TRUE(big->isEnabled()) << "exactly the price";
    cPlayer::getInstance()->setStars(149);
    dialog->updatePacks();
    EXPECT_FALSE(big->isEnabled());
    EXPECT_TRUE(small->isEnabled());
}

// Exactly the price in stars buys the pack and leaves none, which locks every pack; without the flying
// effect its budget goes to the bar at once, the bar showing it as a change over the next frames. A click
// that still reaches a locked pack buys nothing.
TEST_F(BuyTime, APackBoughtWithExactlyItsPriceAddsItsBudgetToTheBar)
{
    open();
    cPlayer::getInstance()->setStars(10);
    showDialog();
    ASSERT_TRUE(small->isEnabled());
    cTimeBar* bar = game->getTimeBar();
    const Float before = bar->getTime();

    cBuyTimeDialog::onButton(small);
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 0u);
    EXPECT_EQ(dialog->getStarsText()->getText(), L"0");
    EXPECT_FALSE(small->isEnabled());
    EXPECT_FALSE(big->isEnabled());
    EXPECT_EQ(bar->getTime(), before + 5.0f);
    EXPECT_EQ(bar->getDisplayTime(), before) << "an animated change, not a jump";

    cBuyTimeDialog::onButton(small);
    cBuyTimeDialog::onButton(big);
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 0u);
    EXPECT_EQ(bar->getTime(), before + 5.0f);
    EXPECT_TRUE(dialog->isShown()) << "the dialog stays open across purchases";

    // The level under the dialog stands still; back on it, the bar runs up to its new budget.
    cBuyTimeDialog::onButton(dialog->getBackButton());
    EXPECT_TRUE(game->isEnabled());
    EXPECT_TRUE(stepUntil([&] { return bar->getDisplayTime() > before; }, 5));
    EXPECT_LT(bar->getDisplayTime(), before + 5.0f);
    EXPECT_TRUE(stepUntil([&] { return bar->getDisplayTime() == before + 5.0f; }, 100));
}

// With the game's flying effect the price goes at once and the budget only when the flight lands.
TEST_F(BuyTime, TheBudgetArrivesWithTheFlight)
{
    open(true);
    showDialog();
    cTimeBar* bar = game->getTimeBar();
    const Float before = bar->getTime();
    cBuyTimeDialog::onButton(small);
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 90u);
    EXPECT_EQ(bar->getTime(), before) << "still flying";
    ASSERT_TRUE(stepUntil([&] { return bar->getTime() != before; }, 100));
    EXPECT_EQ(bar->getTime(), before + 5.0f);
}

// Particles whose own run ends long before the flight lands (0.1 s against several frames of 100 ms) no
// longer take the paid budget with them; the landing ends the effect.
TEST_F(BuyTime, TheBudgetArrivesWithAFlightThatOutlivesItsParticles)
{
    open(true, 0.1f);
    showDialog();
    cTimeBar* bar = game->getTimeBar();
    const Float before = bar->getTime();
    cBuyTimeDialog::onButton(small);
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 90u);
    const std::size_t flying = cPyroEffect::getLiveEffects().size(); // the prototype and the flight
    harness.stepFrames(3);
    ASSERT_EQ(bar->getTime(), before) << "the flight should still be on its way after its particles' run";
    ASSERT_TRUE(stepUntil([&] { return bar->getTime() != before; }, 100));
    EXPECT_EQ(bar->getTime(), before + 5.0f);
    harness.stepFrames(2);
    EXPECT_EQ(cPyroEffect::getLiveEffects().size(), flying - 1) << "the landed effect is gone";
}
} // namespace
