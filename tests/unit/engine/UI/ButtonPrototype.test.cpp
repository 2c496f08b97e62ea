#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/Button.h"
#include "engine/UI/Picture.h"

#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/FakeSoundDevice.h"
#include "tests/unit/support/ImageFiles.h"
#include "tests/unit/support/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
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
TEST_F(ButtonTest, ADragOffAndBackOnStillClicksAndALockedPressWaitsForTheUnlock)
{
    auto button = makeButton({200, 200});
    moveTo({200, 200});
    m_harness->control(520);
    moveTo({500, 500});
    moveTo({200, 200}); // the release tests where the cursor is, not where it went
    m_harness->control(512);
    EXPECT_EQ(s_events.back(), "click");

    s_events.clear();
    m_harness->control(520);
    button->lock();
    m_harness->control(512);
    EXPECT_EQ(button->getState(), eButtonState::Pressed);
    EXPECT_TRUE(button->isPressed());
    button->unlock();
    m_harness->control(512);
    EXPECT_EQ(s_events, (std::vector<std::string>{"unhover", "press", "hover", "click"}));
}

TEST_F(ButtonTest, APressInTheFrameThePointerArrivesClicksTheButtonUnderIt)
{
    // A move and a press in one frame (a tap, xdotool's move-and-click): the press hit-tests where it lands.
    auto button = makeButton({200, 200});
    auto elsewhere = makeButton({600, 400});
    moveTo({620, 420});
    ASSERT_EQ(elsewhere->getState(), eButtonState::Hover);
    s_events.clear();
    m_harness->setCursor(200, 200);
    m_harness->feed(520);
    m_harness->stepFrames(1);
    EXPECT_EQ(button->getState(), eButtonState::Pressed);
    EXPECT_EQ(elsewhere->getState(), eButtonState::Normal); // the old hover does not take the press
    m_harness->feed(512);
    m_harness->stepFrames(1);
    EXPECT_EQ(s_events, (std::vector<std::string>{"unhover", "hover", "unhover", "press", "hover", "click"}));
}

TEST_F(ButtonTest, ADisabledDeepProcessingButtonOnTopShieldsTheOneBelow)
{
    auto lower = makeButton({200, 200}, 1);
    auto upper = makeButton({200, 200}, 2);
    lower->setDeepProcessing(true);
    upper->setDeepProcessing(true);
    upper->disable();
    moveTo({200, 200});
    EXPECT_EQ(upper->getState(), eButtonState::Disabled);
    EXPECT_EQ(lower->getState(), eButtonState::Normal);
}

TEST_F(ButtonTest, HoverAndPressSurviveTheirParentBeingShownAgain)
{
    Engine::cView parent;
    parent.show();
    parent.enable();
    auto* button = new cButtonPrototype(&parent);
    button->setPosition({200, 200});
    button->setSize({100, 50});
    button->show();
    button->enable();
    moveTo({200, 200});
    parent.show(); // runs the shown and enabled hooks of the subtree again
    EXPECT_EQ(button->getState(), eButtonState::Hover);
    m_harness->control(520);
    parent.show();
    EXPECT_EQ(button->getState(), eButtonState::Pressed);
    parent.hide();
    EXPECT_EQ(button->getState(), eButtonState::Disabled);
    parent.show();
    EXPECT_EQ(button->getState(), eButtonState::Normal);
}

TEST_F(ButtonTest, ClearingAllStatesCancelsPressesWithoutCallbacks)
{
    auto button = makeButton({200, 200});
    moveTo({200, 200});
    m_harness->control(520);
    s_events.clear();
    cButtonPrototype::ClearStateAll();
    EXPECT_EQ(button->getState(), eButtonState::Normal);
    EXPECT_FALSE(button->isPressed());
    m_harness->control(512);
    EXPECT_TRUE(s_events.empty());
}

TEST(ButtonState, TheFirstStateOfANewButtonAppliesItsPicture)
{
    struct cRecorder : cButtonPrototype
    {
        std::vector<eButtonState> pictures;
        void setStatePicture(eButtonState _state) override { pictures.push_back(_state); }
    } button;
    button.setState(eButtonState::Normal);
    button.setState(eButtonState::Normal);
    EXPECT_EQ(button.pictures, std::vector<eButtonState>{eButtonState::Normal});
}

TEST(ButtonMask, APointHitsOnlyOnSolidTexelsOfTheStretchedMask)
{
    // 4 x 2 texels, solid in the left half of the top row and the right half of the bottom row.
    Engine::cMask mask;
    mask.resize(4, 2);
    for (auto [x, y] : {std::pair{0u, 0u}, {1u, 0u}, {2u, 1u}, {3u, 1u}})
        mask.set(x, y, true);
    struct sCase
    {
        Engine::Float angle;
        Engine::Vector2 point;
        bool hit;
    };
    // A control of 40 x 20 at (100, 100): texel columns are 40 / 3 units apart after stretching.
    const sCase cases[] = {
        {0, {80, 90}, true},    {0, {119, 90}, false}, {0, {119, 110}, true},
        {0, {80, 110}, false}, {0, {95, 90}, true},   {90, {90, 120}, true},
        {90, {90, 80}, false},  {90, {120, 100}, false}, // outside the turned rectangle
    };
    for (const sCase& c : cases)
        EXPECT_EQ(Engine::UI::maskHit(mask, {100, 100}, {40, 20}, c.angle, c.point), c.hit)
            << c.angle << " degrees at " << c.point.x << ", " << c.point.y;
    EXPECT_FALSE(Engine::UI::maskHit(Engine::cMask{}, {100, 100}, {40, 20}, 0, {100, 100}));
}

TEST_F(ButtonTest, AMaskedButtonIsHoveredOnlyOverTheSolidTexelsOfItsMaskImage)
{
    // A 4 x 2 mask image: solid on the left half of the top row.
    TestSupport::sPixels pixels{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 0)};
    pixels.bgra[3] = pixels.bgra[7] = 255;
    m_harness.reset();
    m_harness = std::make_unique<cEngineHarness>();
    m_harness->data("ui/mask.png", TestSupport::asText(TestSupport::makePng(pixels)));
    m_harness->data("Masked.xml", R"(<Masked Visible="1" Enable="1" position="200,200" size="40,20" texture_mask="ui/mask.png"/>)");
    m_harness->start();
    cButtonPrototype button;
    button.loadXML(Engine::cResourceManager::getInstance()->getXML("Masked.xml"));
    EXPECT_TRUE(button.hasMask());
    moveTo({185, 195}); // the top-left quarter
    EXPECT_EQ(button.getState(), eButtonState::Hover);
    moveTo({215, 195}); // inside the rectangle, over transparent texels
    EXPECT_EQ(button.getState(), eButtonState::Normal);
}
// The sounds a frame's voices were asked to play, by their data size: 8 bytes the click, 16 the hover.
std::vector<std::string> played(TestSupport::cFakeSoundDevice& _device)
{
    std::vector<std::string> result;
    for (std::size_t i = 1; i < _device.sources().size(); ++i)
        if (const auto* buffer = _device.sources()[i]->buffer)
            for (int play = 0; play < _device.sources()[i]->plays; ++play)
                result.push_back(buffer->data.size() == 8 ? "click" : "hover");
    return result;
}

TEST(ButtonSounds, TheClickSoundsOnThePressOrWithSoundOnUnclickOnTheReleaseAndTheHoverOnEntering)
{
    TestSupport::cFakeSoundDevice::install();
    {
        TestSupport::cEngineHarness::sOptions options;
        options.sound = true;
        cEngineHarness harness(options);
        harness.data("ui/click.wav", TestSupport::makeWav(TestSupport::sWavLayout().setData(8)));
        harness.data("ui/hover.wav", TestSupport::makeWav(TestSupport::sWavLayout().setData(16)));
        harness.data("Buttons.xml", R"(<Buttons>
            <OnPress Visible="1" Enable="1" position="200,200" size="100,50">
                <Sounds Click="ui/click.wav" Hover="ui/hover.wav"/>
            </OnPress>
            <OnRelease Visible="1" Enable="1" position="200,200" size="100,50" SoundOnUnclick="1">
                <Sounds Click="ui/click.wav"/>
            </OnRelease>
        </Buttons>)");
        harness.start();
        TestSupport::cFakeSoundDevice& device = *TestSupport::cFakeSoundDevice::last();
        Engine::iXML* layout = Engine::cResourceManager::getInstance()->getXML("Buttons.xml");
        struct sCase
        {
            const char* node;
            std::vector<std::string> afterHover, afterPress, afterRelease;
        };
        const sCase cases[] = {
            {"OnPress", {"hover"}, {"hover", "click"}, {"hover", "click"}},
            {"OnRelease", {}, {}, {"click"}},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.node);
            Engine::iXML* node = nullptr;
            ASSERT_TRUE(layout->get(c.node, node));
            cButtonPrototype button;
            button.loadXML(node);
            for (std::size_t i = 1; i < device.sources().size(); ++i)
                device.sources()[i]->plays = 0;
            harness.setCursor(500, 500);
            harness.stepFrames(1);
            harness.setCursor(200, 200);
            harness.stepFrames(1);
            EXPECT_EQ(played(device), c.afterHover);
            harness.control(520);
            EXPECT_EQ(played(device), c.afterPress);
            harness.control(512);
            EXPECT_EQ(played(device), c.afterRelease);
        }
    }
    TestSupport::cFakeSoundDevice::uninstall();
}
} // namespace

// What a blocking overlay keeps input from looks so: a button with a disabled look of its own shows it while
// the overlay stands and its own state once it goes (disabled if it was disabled meanwhile); a button with
// no such look, as a board item, keeps its look.
TEST_F(ButtonTest, AButtonBeneathABlockingOverlayLooksDisabledUntilTheOverlayGoes)
{
    Engine::cAnimButton menu;
    menu.frames_count = 4; // normal, hover, pressed, disabled
    menu.m_frameDisabled = 3;
    menu.setPosition({100, 100});
    menu.setSize({100, 50});
    menu.show();
    menu.enable();
    auto item = makeButton({600, 600});
    Engine::cView overlay;
    overlay.setOverlay(Engine::cView::eOverlay::Blocking);
    moveTo({10, 10});
    EXPECT_EQ(menu.getState(), eButtonState::Normal);

    overlay.show();
    overlay.enable();
    moveTo({10, 10});
    EXPECT_EQ(menu.getState(), eButtonState::Disabled);
    EXPECT_EQ(menu.getAnimFrame(), 3u);
    EXPECT_TRUE(menu.isOutOfScope());
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_EQ(item->getState(), eButtonState::Normal);
    overlay.hide();
    moveTo({10, 10});
    EXPECT_EQ(menu.getState(), eButtonState::Normal);
    EXPECT_FALSE(menu.isOutOfScope());

    overlay.show();
    moveTo({10, 10});
    menu.disable();
    overlay.hide();
    moveTo({10, 10});
    EXPECT_EQ(menu.getState(), eButtonState::Disabled);
    menu.enable();
    moveTo({10, 10});
    EXPECT_EQ(menu.getState(), eButtonState::Normal);
}

namespace
{
// A passing overlay that lets the pointer through to one view.
struct cPointingOverlay : Engine::cView
{
    const Engine::cView* target = nullptr;
    Engine::Bool letsThrough(const Engine::cView* _view) const override { return _view == target; }
};

// A blocking overlay on screen keeps the pointer from the buttons beneath it: only its own are hovered,
// pressed and clicked. A passing one does too, but lets it through to what it points at; one on its way out
// blocks no more; a press begun beneath before the overlay came ends as a release away from its button.
TEST_F(ButtonTest, OnlyTheButtonsOfTheOverlaysThatTakeThePointerAnswerIt)
{
    auto beneath = makeButton({200, 200});
    Engine::cView overlay;
    overlay.setOverlay(Engine::cView::eOverlay::Blocking);
    auto above = std::make_unique<cButtonPrototype>(&overlay);
    above->setPosition({210, 200});
    above->setSize({100, 50});
    above->setOnClick([](Engine::cView*) { s_events.push_back("above click"); });
    above->show();
    above->enable();
    overlay.show();
    overlay.enable();
    moveTo({205, 200});
    EXPECT_EQ(beneath->getState(), eButtonState::Normal);
    EXPECT_EQ(above->getState(), eButtonState::Hover);
    s_events.clear();
    m_harness->control(520);
    m_harness->control(512);
    EXPECT_EQ(s_events, (std::vector<std::string>{"above click"}));

    // Pressed beneath, then a blocking overlay comes: the release clicks nothing.
    overlay.setOverlay(Engine::cView::eOverlay::Blocking);
    overlay.hide();
    moveTo({190, 200});
    m_harness->control(520);
    overlay.show();
    s_events.clear();
    m_harness->control(512);
    EXPECT_EQ(beneath->getState(), eButtonState::Normal);
    EXPECT_EQ(s_events, (std::vector<std::string>{"unhover"}));

    // Fading out, the overlay has been answered: the pointer reaches beneath again.
    overlay.hideTransparently();
    moveTo({205, 200});
    EXPECT_EQ(beneath->getState(), eButtonState::Hover);

    // A passing overlay (a tip) keeps the pointer from everything beneath but what it points at; under a
    // blocking one that came up after it, even its own button takes nothing.
    cPointingOverlay tip;
    tip.setOverlay(Engine::cView::eOverlay::Passing);
    auto ok = std::make_unique<cButtonPrototype>(&tip);
    ok->setPosition({500, 500});
    ok->setSize({100, 50});
    ok->show();
    ok->enable();
    tip.show();
    tip.enable();
    auto other = makeButton({300, 500});
    moveTo({300, 500});
    EXPECT_EQ(other->getState(), eButtonState::Normal);
    moveTo({190, 200});
    EXPECT_EQ(beneath->getState(), eButtonState::Normal);
    tip.target = beneath.get();
    moveTo({195, 200});
    EXPECT_EQ(beneath->getState(), eButtonState::Hover);
    moveTo({500, 500});
    EXPECT_EQ(ok->getState(), eButtonState::Hover);
    Engine::cView panel;
    panel.setOverlay(Engine::cView::eOverlay::Blocking);
    panel.show();
    panel.enable();
    moveTo({505, 500});
    EXPECT_EQ(ok->getState(), eButtonState::Normal);
    EXPECT_EQ(Engine::UI::getCoveringOverlay(nullptr), &panel);
    EXPECT_EQ(Engine::UI::getCoveringOverlay(&panel), nullptr) << "a view inside the panel stands over it";
    panel.hide();
    tip.hide();

    // Of two blocking overlays, the one drawn on top takes the pointer, even when the other came up after it.
    Engine::cPicture question;
    question.setDeep(1000);
    question.setOverlay(Engine::cView::eOverlay::Blocking);
    auto yes = std::make_unique<cButtonPrototype>(&question);
    yes->setPosition({700, 600});
    yes->setSize({100, 50});
    yes->setDeep(1001);
    yes->show();
    yes->enable();
    question.show();
    question.enable();
    Engine::cPicture later;
    later.setDeep(400);
    later.setOverlay(Engine::cView::eOverlay::Blocking);
    auto fine = std::make_unique<cButtonPrototype>(&later);
    fine->setPosition({700, 600});
    fine->setSize({100, 50});
    fine->show();
    fine->enable();
    later.show();
    later.enable();
    moveTo({700, 600});
    EXPECT_EQ(yes->getState(), eButtonState::Hover);
    EXPECT_EQ(fine->getState(), eButtonState::Normal);
}

// A press that closes a question is remembered, so that the second half of a double click on it does not reach
// what lay beneath. The memory is of one engine's clock: the next engine's first press, at the same place and
// the same moment of its own clock, is a press of its own.
TEST(ButtonPress, TheNextEngineForgetsThePressThatClosedAQuestionOfTheOneBefore)
{
    for (const bool question : {true, false})
    {
        SCOPED_TRACE(question ? "the engine with the question" : "the next engine");
        s_events.clear();
        cEngineHarness harness;
        harness.start();
        auto button = makeButton({300, 300});
        if (question)
        {
            button->setOverlay(Engine::cView::eOverlay::Blocking);
            button->setOnClick(
                [](Engine::cView* _self)
                {
                    s_events.push_back("click");
                    _self->hide();
                });
        }
        harness.setCursor(300, 300);
        harness.stepFrames(1);
        harness.control(520);
        harness.control(512);
        EXPECT_EQ(std::count(s_events.begin(), s_events.end(), "click"), 1);
    }
}
} // namespace
