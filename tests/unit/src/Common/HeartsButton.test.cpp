/*
 * Checks the hearts button as it is built from its XML layout, its rule of one living instance,
 * and the start of a level from it. Each test passes its layout to start, which writes the game
 * data and starts the engine, and then makes the button on the heap and deletes it by hand. The
 * deletion matters beyond memory, because a new button can be made only once the old one is gone.
 */
#include "src/Common/HeartsButton.h"

#include "engine/UI/Picture.h"
#include "src/main/Application.h"
#include "src/Common/Module.h"
#include "src/Game/GameModule.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::cEngineHarness;

namespace
{
class HeartsButton : public testing::Test
{
protected:
    void start(const std::string& _layout)
    {
        TestSupport::writeGameData(harness);
        harness.data("Art/p.png", TestSupport::smallPicture());
        // The button's constructor takes only a parent, so the layout reaches it through this
        // file, which must be in place before a button is made.
        harness.data("Shop/HeartsButton.xml", _layout);
        harness.start();
    }
    /// The button's pictures, in child order.
    static std::vector<Engine::cPicture*> pictures(cHeartsButton& _button)
    {
        std::vector<Engine::cPicture*> found;
        // Children of other kinds fail the cast and are passed over, so the result counts pictures
        // alone.
        for (Engine::cView* child : _button.getChildren())
            if (auto* picture = dynamic_cast<Engine::cPicture*>(child))
                found.push_back(picture);
        return found;
    }
    cEngineHarness harness{TestSupport::gameOptions()};
};

// A child of "Background" that is not a "Picture" and sorts first is no picture, and every picture is made.
TEST_F(HeartsButton, MakesOnePicturePerPictureChildAtTheButtonsPositionPlusItsOwn)
{
    start(R"(<HeartsButton position="300,200" size="100,50">
        <Background>
            <Alpha position="1,1"/>
            <Picture Picture="Art/p.png" position="10,0" size="4,4"/>
            <Picture Picture="Art/p.png" position="0,20" size="4,4"/>
            <Picture Picture="Art/p.png" position="-5,-5" size="4,4"/>
        </Background></HeartsButton>)");
    cHeartsButton* button = new cHeartsButton(nullptr);
    const std::vector<Engine::cPicture*> made = pictures(*button);
    ASSERT_EQ(made.size(), 3u);
    // Each position is the button's 300,200 plus the picture's own, so 10,0 gives 310,200 and the
    // negative -5,-5 gives 295,195.
    EXPECT_EQ(made[0]->getPosition(), Engine::Vector2(310, 200));
    EXPECT_EQ(made[1]->getPosition(), Engine::Vector2(300, 220));
    EXPECT_EQ(made[2]->getPosition(), Engine::Vector2(295, 195));
    delete button;
}

TEST_F(HeartsButton, WithoutPicturesItIsAPlainButton)
{
    start(R"(<HeartsButton position="300,200"><Background><Other/></Background></HeartsButton>)");
    cHeartsButton* button = new cHeartsButton(nullptr);
    EXPECT_TRUE(pictures(*button).empty());
    delete button;
}

TEST_F(HeartsButton, OneLivesAtATimeAndTheNextIsMadeAfterIt)
{
    start(R"(<HeartsButton position="300,200"/>)");
    Engine::cView shop;
    cHeartsButton* first = new cHeartsButton(&shop);
    try
    {
        // The constructor throws a plain string, so the handler has to catch const char* and not a
        // standard exception. The failed attempt must leave the first button registered as the
        // instance.
        cHeartsButton second(nullptr);
        FAIL() << "a second button was made";
    }
    catch (const char* e)
    {
        EXPECT_STREQ(e, "Object already exist.");
    }
    EXPECT_EQ(cHeartsButton::getInstance(), first);
    EXPECT_EQ(first->getParent(), &shop);

    // Moving it into another screen takes it off the first.
    Engine::cView panel;
    first->setParent(&panel);
    EXPECT_EQ(first->getParent(), &panel);
    EXPECT_TRUE(shop.getChildren().empty());
    // The button is deleted while its parent panel is still alive, and this also clears the
    // instance for the next one.
    delete first;
    EXPECT_EQ(cHeartsButton::getInstance(), nullptr);
    cHeartsButton* again = new cHeartsButton(nullptr);
    EXPECT_EQ(cHeartsButton::getInstance(), again);
    delete again;
}

TEST_F(HeartsButton, PlayStartsTheLevelAndTheHeartsCallsChangeNothing)
{
    start(R"(<HeartsButton position="300,200"><Background><Picture Picture="Art/p.png"/></Background></HeartsButton>)");
    cHeartsButton* button = new cHeartsButton(nullptr);
    // Neither call may disturb the button: its single picture is still there afterwards.
    button->decHeartsCount();
    button->addStars(12.5f);
    EXPECT_EQ(pictures(*button).size(), 1u);
    button->play();
    // Behind the loader fade: the level module is current within a second.
    for (int frame = 0; frame < 60 && cApplication::getInstance()->getCurrentModule() != cGameModule::getInstance();
         ++frame)
        harness.stepFrames(1);
    EXPECT_EQ(cApplication::getInstance()->getCurrentModule(), cGameModule::getInstance());
    delete button;
}
} // namespace
