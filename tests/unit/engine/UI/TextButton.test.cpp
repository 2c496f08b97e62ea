/*
 * Checks a text button whose glyphs spread on hover and glide back, and a yes/no panel that keeps
 * its owner view disabled while it is open. The button tests set a state, step the text by hand
 * and read the glyph positions from its sprites. The panel tests open a panel, send key codes or
 * call a button's click handler, and read what the callbacks appended to s_answers. Both need
 * start() first, since layouts and panel files are written there.
 */
#include "engine/UI/TextButton.h"

#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/YesNo.h"
#include "tests/unit/engine/UI/TextFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// In Button the text takes the button's own position, while UseTextPosition in Bare keeps the text
// at its own 10,10. Offset is how far a glyph moves from its line, and Speed is how far it may
// move in a second.
const char* const BUTTON = "<Button position='100,50' size='120,40'>"
                           "<Text Font='fonts/t.fnt' Texture='fonts/t.png' String='aba' Offset='15' Speed='200' "
                           "Multiplier='1' color_hover='FF0000' Visible='1' Enable='1'/></Button>"
                           "<Bare position='100,50' size='120,40' UseTextPosition='1'>"
                           "<Text position='10,10' Font='fonts/t.fnt' Texture='fonts/t.png' String='ab' Offset='0' "
                           "Visible='1' Enable='1'/></Bare>";

// One frame of the text: drawing waits for texture resources, so the text is processed by hand after
// a frame has set the timer's frame time.
void frame(cTextLine& _text)
{
    _text.process();
}

std::vector<Float> glyphCentres(cTextLine& _text)
{
    std::vector<Float> result;
    // Corners 1 and 2 lie on opposite horizontal edges of the quad, so the mean of their y is the
    // glyph's vertical centre, which is where the spread shows.
    for (const sSprite& quad : _text.getSprites())
        result.push_back((quad.corners[1].position.y + quad.corners[2].position.y) / 2.0f);
    return result;
}
} // namespace

using TextButtonTest = TextFixture;

TEST_F(TextButtonTest, HoverSpreadsTheGlyphsAndTheyGlideBack)
{
    start(BUTTON, "", "", 100); // frames of 0.1 s
    cTextAnimButton button;
    button.loadXML(layout("Button"));
    m_harness->stepFrames(1);
    auto* text = button.getText();
    EXPECT_EQ(text->getPosition(), Vector2(100, 50));
    EXPECT_EQ(text->getDeep(), button.getDeep() + 1.0f);

    button.setState(eButtonState::Hover);
    // The layout's FF0000 gives no alpha, and the colour comes out opaque.
    EXPECT_EQ(text->getColor().toARGB(), 0xFFFF0000u);
    frame(*text); // a step of 20 would pass 15: each glyph lands on its target
    // Neighbours move in opposite directions from the line at y 50: 50 + 15, 50 - 15, 50 + 15.
    EXPECT_EQ(glyphCentres(*text), (std::vector<Float>{65, 35, 65}));
    frame(*text);
    EXPECT_FALSE(text->m_animating);

    // An equal text rebuilds nothing: the spread stays.
    button.setText(L"aba");
    EXPECT_EQ(glyphCentres(*text), (std::vector<Float>{65, 35, 65}));

    button.setState(eButtonState::Normal);
    // The way back is 15 as well, so one step of up to 20 brings the glyphs to 50 without
    // overshooting.
    frame(*text);
    EXPECT_EQ(glyphCentres(*text), (std::vector<Float>{50, 50, 50}));
    button.setText(L"ab");
    EXPECT_EQ(text->getSprites().size(), 2u);
}

TEST_F(TextButtonTest, StateLookWithoutOffsetOrMultiplierAndWithItsOwnPosition)
{
    start(BUTTON);
    cTextAnimButton button;
    button.loadXML(layout("Bare"));
    m_harness->stepFrames(1);
    auto* text = button.getText();
    EXPECT_EQ(text->getPosition(), Vector2(10, 10));

    button.setState(eButtonState::Hover);
    EXPECT_TRUE(text->m_animating);
    frame(*text);
    EXPECT_FALSE(text->m_animating);        // an offset of 0 moves nothing
    EXPECT_EQ(text->getMultiplier(), 0.0f); // no "Multiplier": the state multipliers are 0
    EXPECT_EQ(text->getPosition(), Vector2(10, 10));
}

namespace
{
// A panel without pictures or fonts, so that frames can be drawn before texture resources exist.
const char* const PANEL = "<YesNo position='400,300' size='300,200'>"
                          "<Text position='400,280' size='280,100' String='Sure?'/>"
                          "<YesButton position='350,350' size='100,40' Visible='1' Enable='1'>"
                          "<Text String='Yes' Multiplier='1' Visible='1' Enable='1'/></YesButton>"
                          "<NoButton position='450,350' size='100,40' Visible='1' Enable='1'>"
                          "<Text String='No' Multiplier='1' Visible='1' Enable='1'/></NoButton></YesNo>";

std::vector<std::string> s_answers;

// Hiding first makes the final show() a change from hidden to visible, whatever state the layout
// left, and the panel is already enabled by then.
void openPanel(cYesNo& _panel)
{
    _panel.hide();
    _panel.enable();
    _panel.show();
}
} // namespace

class YesNoTest : public TextFixture
{
protected:
    void SetUp() override
    {
        s_answers.clear();
        // Both files have to be in m_files before start(), which writes them. "<YesNo " is 7
        // characters long, so inserting at 7 puts PauseYes first among the attributes of the
        // second panel.
        m_files.push_back({"UI/YesNo.xml", PANEL});
        m_files.push_back({"UI/Paused.xml", std::string(PANEL).replace(7, 0, "PauseYes='0.5' ")});
        start("", "", "", 100);
        m_ownerView = std::make_unique<cView>();
        owner().show();
        owner().enable();
    }
    // The owner view goes while the harness, which belongs to the base fixture, is still alive.
    void TearDown() override { m_ownerView.reset(); }

    std::unique_ptr<cView> m_ownerView;
    cView& owner() { return *m_ownerView; }
};

TEST_F(YesNoTest, KeysAndButtonsAnswerThroughTheCallbacksWhileTheOwnerWaits)
{
    // The panel gets no parent, even though it has an owner, so the test deletes it itself at the
    // end.
    auto* panel = new cYesNo(&owner());
    panel->setOnYes([](cView* _panel) { s_answers.push_back(_panel ? "yes" : "null"); });
    panel->setOnNo([](cView*) { s_answers.push_back("no"); });
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(panel->getMessage()->getText(), L"Sure?");
    openPanel(*panel);
    EXPECT_FALSE(owner().isEnabled());

    // Codes 28 and 57 answer yes and 1 answers no. 28 + 256 = 284 must not be taken for 28: it
    // adds no answer, and the fourth one comes from the No button below.
    for (UInt code : {28u, 57u, 1u, 28u + 256u})
        m_harness->control(code);
    panel->getNoButton()->getOnClick()(panel->getNoButton());
    EXPECT_EQ(s_answers, (std::vector<std::string>{"yes", "yes", "no", "no"}));

    owner().enable(); // something re-enables the owner: the open panel disables it again
    m_harness->stepFrames(1);
    EXPECT_FALSE(owner().isEnabled());

    panel->disable();
    EXPECT_TRUE(owner().isEnabled());
    m_harness->control(28);
    EXPECT_EQ(s_answers.size(), 4u); // the keys went with the panel
    delete panel;
}

TEST_F(YesNoTest, WithoutACallbackAnAnswerClosesThePanel)
{
    auto* panel = new cYesNo(&owner());
    panel->setOnYes(nullptr); // a missing callback closes the panel as the default does
    openPanel(*panel);
    m_harness->control(57);
    m_harness->stepFrames(1);
    // The answer has destroyed the panel by the end of the frame, so the test must not delete it;
    // the pointer is used here just to ask whether it is still valid.
    EXPECT_FALSE(cView::isValid(panel));
    EXPECT_TRUE(owner().isEnabled());

    auto* other = new cYesNo(nullptr); // no owner: only its keys
    openPanel(*other);
    EXPECT_TRUE(owner().isEnabled());
    m_harness->control(1);
    m_harness->stepFrames(1);
    EXPECT_FALSE(cView::isValid(other));
}

TEST_F(YesNoTest, EnterCanBeKeptFreeAndDeletingAnOpenPanelGivesEverythingBack)
{
    owner().disable(); // already disabled when the panel opens: enabled when it goes
    auto* panel = new cYesNo(&owner());
    panel->setOnYes([](cView*) { s_answers.push_back("yes"); });
    // With this off, code 28 gives no answer while 57 still does.
    panel->m_enterIsYes = false;
    openPanel(*panel);
    m_harness->control(28);
    EXPECT_TRUE(s_answers.empty());
    m_harness->control(57);
    EXPECT_EQ(s_answers.size(), 1u);

    delete panel;
    EXPECT_TRUE(owner().isEnabled());
    // The keys must no longer reach the deleted panel, so the count stays at 1.
    m_harness->control(57);
    m_harness->control(1);
    EXPECT_EQ(s_answers.size(), 1u);
}

TEST_F(YesNoTest, TheYesButtonWaitsOutThePauseButTheKeysDoNot)
{
    auto* panel = new cYesNo(&owner(), "UI/Paused.xml");
    panel->setOnYes([](cView*) { s_answers.push_back("yes"); });
    openPanel(*panel);
    std::vector<Bool> enabled;
    for (int frame = 0; frame < 7; ++frame)
    {
        m_harness->stepFrames(1);
        enabled.push_back(panel->getYesButton()->isEnabled());
    }
    // Frames last 0.1 s and the pause is 0.5 s: the button is still disabled after the fifth frame
    // and enabled from the sixth, although its layout says Enable='1'.
    EXPECT_EQ(enabled, (std::vector<Bool>{false, false, false, false, false, true, true}));
    m_harness->control(28);
    EXPECT_EQ(s_answers.size(), 1u);
    delete panel;
}
