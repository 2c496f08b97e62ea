/*
 * Checks how the button classes turn their state into what is shown: a texture, a frame of a
 * strip, or a tick. Each test loads a node of one shared layout, drives the button with cursor
 * moves and the press (520) and release (512) codes, then reads back the picture's name or the
 * frame number. No frame is stepped, so a test calls the hover pass or process() itself where it
 * needs one.
 */
#include "engine/UI/Button.h"

#include "engine/loop/Logic.h"

#include "tests/unit/engine/UI/UiFakes.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::cAnimButton;
using Engine::cButton;
using Engine::cCheckButton;
using Engine::eButtonState;
using Engine::String;

namespace
{
// The check handler captures nothing and records here instead; SetUp empties the list so that no
// test sees another's toggles.
std::vector<bool> s_checks;

class StateButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_checks.clear();
        m_harness = std::make_unique<TestSupport::cEngineHarness>();
        for (const char* file : {"ui/ok.png", "ui/ok_hover.png", "ui/ok_down.png", "ui/strip.png", "ui/tick.png"})
            m_harness->data(file, "x");
        // Edge cases lie in the attributes: Textured names no disabled texture, Strip's pressed
        // frame 7 exceeds its four frames, and Check is checked while its Tick says Visible="0".
        m_harness->data("Buttons.xml", R"(<Buttons>
            <Textured Picture="ui/ok.png" texture_hover="ui/ok_hover.png" texture_pressed="ui/ok_down.png"
                      Visible="1" Enable="1" position="200,200" size="100,50"/>
            <Bare Visible="1" Enable="1"/>
            <Strip Picture="ui/strip.png" anim_columns="4" frames_count="4" PlayAnimation="1"
                   frame_normal="0" frame_hover="1" frame_pressed="7" frame_disabled="3"
                   Visible="1" Enable="1" position="200,200" size="100,50"/>
            <Check Picture="ui/strip.png" anim_columns="4" frames_count="4" Checked="1"
                   Visible="1" Enable="1" position="200,200" size="100,50">
                <Tick Picture="ui/tick.png" Visible="0"/>
            </Check>
        </Buttons>)");
        m_harness->start();
        UiFakes::registerFakeTextures();
    }
    // The hover pass of a frame without its drawing: the fake textures have no device texture to draw.
    void moveTo(int _x, int _y)
    {
        // The order matters: the cursor is placed, the engine's logic takes it over, and only then
        // does the hover pass test the buttons against it.
        m_harness->setCursor(_x, _y);
        Engine::cLogic::updateSysCursor();
        Engine::cButtonPrototype::Process();
    }
    static String shown(const Engine::cControl& _control)
    {
        // A control without a picture gives an empty name instead of a null access.
        const Engine::iResource* picture = _control.getFirstPicture();
        return picture ? picture->getName() : "";
    }
    // Outlives the buttons that a test body holds as locals, so they go before the engine shuts
    // down.
    std::unique_ptr<TestSupport::cEngineHarness> m_harness;
};

TEST_F(StateButtonTest, AButtonShowsTheTextureOfItsStateOrElseItsNormalOne)
{
    cButton button;
    button.loadXML(UiFakes::node("Buttons.xml", "Textured"));
    EXPECT_EQ(shown(button), "ui/ok.png");
    // A position is the centre: 100 x 50 at (200, 200) covers x 150 to 250 and y 175 to 225.
    moveTo(200, 200);
    EXPECT_EQ(shown(button), "ui/ok_hover.png");
    m_harness->control(520);
    EXPECT_EQ(shown(button), "ui/ok_down.png");
    button.disable(); // no "texture_disabled": the normal texture
    EXPECT_EQ(shown(button), "ui/ok.png");
    button.setStatePicture(static_cast<eButtonState>(7));
    EXPECT_EQ(shown(button), "ui/ok.png");
    // The state textures took each other's place, so one frame is left after all the changes.
    EXPECT_EQ(button.getFrames().size(), 1u);

    cButton bare;
    bare.loadXML(UiFakes::node("Buttons.xml", "Bare"));
    // With no normal texture to fall back on either, the frame list stays empty.
    for (eButtonState state : {eButtonState::Hover, eButtonState::Pressed, eButtonState::Disabled})
    {
        bare.setState(state);
        EXPECT_TRUE(bare.getFrames().empty());
    }
}

TEST_F(StateButtonTest, AnAnimatedButtonShowsAFramePerStateAndNeverPlays)
{
    cAnimButton button;
    button.loadXML(UiFakes::node("Buttons.xml", "Strip"));
    // The layout asks for PlayAnimation="1", but loading turns it off; a running animation would
    // move the frame away from the state's.
    EXPECT_FALSE(button.PlayAnimation);
    EXPECT_EQ(button.getAnimFrame(), 0u);
    moveTo(200, 200);
    EXPECT_EQ(button.getAnimFrame(), 1u);
    // Frame 1 of four columns starts at 1 / 4 of the texture's width.
    EXPECT_FLOAT_EQ(button.getSprite().tex_left, 0.25f);
    m_harness->control(520);
    EXPECT_EQ(button.getAnimFrame(), 3u); // frame 7 lies past the count: the last one
    for (int frame = 0; frame < 3; ++frame)
        button.process();
    EXPECT_EQ(button.getAnimFrame(), 3u);
}

TEST_F(StateButtonTest, AnAnimatedButtonLoadedUnderADisabledParentShowsItsDisabledFrame)
{
    Engine::cView parent;
    // The parent is shown but not enabled, which outweighs the button's own Enable="1".
    parent.show();
    auto* button = new cAnimButton(&parent);
    button->loadXML(UiFakes::node("Buttons.xml", "Strip"));
    EXPECT_EQ(button->getState(), eButtonState::Disabled);
    EXPECT_EQ(button->getAnimFrame(), 3u);
}

TEST_F(StateButtonTest, ACheckButtonTogglesOnEveryReleaseAndItsTickFollowsNextFrame)
{
    cCheckButton check;
    check.loadXML(UiFakes::node("Buttons.xml", "Check"));
    EXPECT_TRUE(check.getChecked());
    EXPECT_TRUE(check.getTick()->isVisible()); // "Checked" shows the tick at once
    EXPECT_EQ(shown(*check.getTick()), "ui/tick.png");
    // Set after loading, so the list holds only what the release below reports.
    check.setOnCheck([](Engine::cView*, Engine::Bool _checked) { s_checks.push_back(_checked); });

    moveTo(200, 200);
    m_harness->control(520);
    moveTo(500, 500);
    m_harness->control(512); // released away from it: still a toggle
    EXPECT_FALSE(check.getChecked());
    EXPECT_EQ(check.getState(), eButtonState::Normal);
    EXPECT_EQ(s_checks, std::vector<bool>{false});
    EXPECT_TRUE(check.getTick()->isVisible());
    // The release changed the flag alone; process() brings the tick's visibility in line with it,
    // and the same holds after setChecked.
    check.process();
    EXPECT_FALSE(check.getTick()->isVisible());

    check.setChecked(true);
    EXPECT_FALSE(check.getTick()->isVisible());
    check.process();
    EXPECT_TRUE(check.getTick()->isVisible());
}
} // namespace
