#include "engine/UI/ButtonPrototype.h"

#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::cButtonPrototype;
using Engine::eButtonState;
using TestSupport::cEngineHarness;

namespace
{
std::vector<std::string> s_events;

// A button that stands at a place of the design screen and records its callbacks.
std::unique_ptr<cButtonPrototype> makeButton(Engine::Vector2 _position, Engine::Float _deep = 0)
{
    auto button = std::make_unique<cButtonPrototype>();
    button->setPosition(_position);
    button->setSize({100, 50});
    button->setDeep(_deep);
    button->setOnClick([](Engine::cView*) { s_events.push_back("click"); });
    button->setOnPress([](Engine::cView*) { s_events.push_back("press"); });
    button->setOnHover([](Engine::cView*) { s_events.push_back("hover"); });
    button->setOnUnhover([](Engine::cView*) { s_events.push_back("unhover"); });
    button->show();
    button->enable();
    return button;
}

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_events.clear();
        m_harness = std::make_unique<cEngineHarness>();
        m_harness->start();
    }
    // The cursor at a design position (the harness's window shows the design screen 1:1).
    void moveTo(Engine::Vector2 _position)
    {
        m_harness->setCursor(static_cast<int>(_position.x), static_cast<int>(_position.y));
        m_harness->stepFrames(1);
    }
    std::unique_ptr<cEngineHarness> m_harness;
};

TEST_F(ButtonTest, APressAndReleaseOnTheButtonClicksIt)
{
    auto button = makeButton({200, 200});
    EXPECT_EQ(button->getState(), eButtonState::Normal);
    moveTo({210, 190});
    EXPECT_EQ(button->getState(), eButtonState::Hover);
    m_harness->control(520);
    EXPECT_EQ(button->getState(), eButtonState::Pressed);
    m_harness->control(512);
    EXPECT_EQ(button->getState(), eButtonState::Hover);
    EXPECT_EQ(s_events, (std::vector<std::string>{"hover", "unhover", "press", "hover", "click"}));
}

TEST_F(ButtonTest, ReleasingAwayFromTheButtonDoesNotClick)
{
    auto button = makeButton({200, 200});
    moveTo({200, 200});
    m_harness->control(520);
    moveTo({500, 500}); // the hover pass leaves a pressed button alone
    EXPECT_EQ(button->getState(), eButtonState::Pressed);
    m_harness->control(512);
    EXPECT_EQ(button->getState(), eButtonState::Normal);
    EXPECT_EQ(s_events, (std::vector<std::string>{"hover", "unhover", "press", "unhover"}));
}

TEST_F(ButtonTest, OnlyTheTopmostDeepProcessingButtonIsHovered)
{
    auto lower = makeButton({200, 200}, 1);
    auto upper = makeButton({220, 200}, 2);
    lower->setDeepProcessing(true);
    moveTo({150, 200}); // only the lower one is under the cursor
    EXPECT_EQ(lower->getState(), eButtonState::Hover);
    upper->setDeepProcessing(true);
    moveTo({210, 200}); // both: the upper takes the hover from the lower
    EXPECT_EQ(upper->getState(), eButtonState::Hover);
    EXPECT_EQ(lower->getState(), eButtonState::Normal);
}

TEST_F(ButtonTest, OverlappingOrdinaryButtonsAreAllHoveredAndPressed)
{
    auto first = makeButton({200, 200});
    auto second = makeButton({220, 200});
    moveTo({210, 200});
    m_harness->control(520);
    EXPECT_EQ(first->getState(), eButtonState::Pressed);
    EXPECT_EQ(second->getState(), eButtonState::Pressed);
}

TEST_F(ButtonTest, AButtonDeletedByItsOwnClickIsNotTouchedAgain)
{
    auto* button = makeButton({200, 200}).release();
    button->setOnClick([](Engine::cView* _view) { delete _view; });
    moveTo({200, 200});
    m_harness->control(520);
    m_harness->control(512);
    EXPECT_FALSE(Engine::cView::isValid(button));
}
} // namespace
