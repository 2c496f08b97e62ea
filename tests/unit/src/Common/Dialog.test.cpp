// The modal dialog on the headless engine: the press and release table, Escape, nested dialogs and
// the owner's two modes, with the close always carried out in the dialog's next frame step.
#include "src/Common/Dialog.h"

#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Scavenger.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

namespace
{
int s_dialogCalls = 0;
void* s_lastData = nullptr;
void countClose(void* _data)
{
    ++s_dialogCalls;
    s_lastData = _data;
}

class DialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_dialogCalls = 0;
        s_lastData = nullptr;
        harness.data("UI/Dialog.xml", R"(<Dialog position="512,384" size="200,200" Enable="1"/>)");
        harness.data("UI/Stubborn.xml", R"(<Dialog position="512,384" size="200,200" Enable="1" CloseByEscape="0" CloseByMouse="0"/>)");
        harness.start();
        owner = new cView();
        owner->show();
        owner->enable();
    }
    void TearDown() override
    {
        for (cView* view : made)
            if (cView::isValid(view))
                delete view;
        delete owner;
    }
    cDialog* makeDialog(const char* _layout = "UI/Dialog.xml")
    {
        cDialog* dialog = new cDialog();
        dialog->loadXML(cResourceManager::getInstance()->getXML(_layout));
        made.push_back(dialog);
        return dialog;
    }
    void moveTo(int _x, int _y)
    {
        harness.setCursor(_x, _y);
        harness.stepFrames(1);
    }
    // Inside is the dialog's centre; outside a corner of the window.
    void pointAt(bool _inside) { moveTo(_inside ? 512 : 40, _inside ? 384 : 40); }
    // The fade in takes about 75 ms; a fading view is not processed.
    void settle() { harness.stepFrames(10); }
    static bool isClosing(const cDialog* _dialog) { return _dialog->getFadeState() == cView::eFade::Hiding || !_dialog->isShown(); }

    TestSupport::cEngineHarness harness;
    cView* owner = nullptr;
    std::vector<cView*> made;
};

TEST_F(DialogTest, AClickClosesOnlyWhenPressAndReleaseBothFallOutside)
{
    struct sCase
    {
        bool pressInside;
        bool releaseInside;
        bool closes;
    };
    for (const sCase& c : {sCase{true, true, false}, sCase{true, false, false}, sCase{false, true, false},
                           sCase{false, false, true}})
    {
        SCOPED_TRACE(testing::Message() << "press inside " << c.pressInside << ", release inside " << c.releaseInside);
        cDialog* dialog = makeDialog();
        dialog->showModal(owner, &countClose, this);
        settle();
        EXPECT_FALSE(owner->isEnabled());

        pointAt(c.pressInside);
        harness.control(CONTROL_MOUSE_PRESSED);
        pointAt(c.releaseInside);
        harness.control(CONTROL_MOUSE_RELEASED);
        // Never inside the dispatch: the request waits for the dialog's own step.
        EXPECT_EQ(dialog->isCloseRequested(), c.closes);
        EXPECT_FALSE(isClosing(dialog));
        EXPECT_EQ(s_dialogCalls, 0);
        harness.stepFrames(1);
        EXPECT_EQ(isClosing(dialog), c.closes);
        EXPECT_EQ(owner->isEnabled(), c.closes);
        EXPECT_EQ(s_dialogCalls, c.closes ? 1 : 0);
        if (c.closes)
        {
            EXPECT_EQ(s_lastData, this);
        }

        // A press outside then a release inside leaves no pending press: a later release outside alone does not close.
        if (!c.closes && !c.pressInside)
        {
            pointAt(false);
            harness.control(CONTROL_MOUSE_RELEASED);
            harness.stepFrames(1);
            EXPECT_FALSE(isClosing(dialog));
        }
        if (!c.closes)
            dialog->close();
        harness.stepFrames(10);
        s_dialogCalls = 0;
        EXPECT_FALSE(dialog->isShown());
    }
}

class cPressClosingDialog : public cDialog
{
public:
    cPressClosingDialog() { m_closeOnPress = true; }
};

TEST_F(DialogTest, ADialogThatClosesOnPressDoesNotWaitForTheRelease)
{
    cDialog* dialog = new cPressClosingDialog();
    dialog->loadXML(cResourceManager::getInstance()->getXML("UI/Dialog.xml"));
    made.push_back(dialog);
    dialog->showModal(owner, nullptr, nullptr);
    settle();
    pointAt(false);
    harness.control(CONTROL_MOUSE_PRESSED);
    harness.stepFrames(1);
    EXPECT_TRUE(isClosing(dialog));
    EXPECT_TRUE(owner->isEnabled());
}

TEST_F(DialogTest, EscapeClosesInTheNextStepAndTheLayoutCanTurnBothWaysOff)
{
    cDialog* dialog = makeDialog();
    dialog->showModal(owner, &countClose, nullptr);
    settle();
    harness.control(eControl(1));
    EXPECT_FALSE(isClosing(dialog));
    harness.stepFrames(1);
    EXPECT_TRUE(isClosing(dialog));
    EXPECT_EQ(s_dialogCalls, 1);
    // Escape while it fades out finds no handler.
    harness.control(eControl(1));
    harness.stepFrames(1);
    EXPECT_EQ(s_dialogCalls, 1);

    cDialog* stubborn = makeDialog("UI/Stubborn.xml");
    EXPECT_FALSE(stubborn->getCloseByEscape());
    EXPECT_FALSE(stubborn->getCloseByMouse());
    stubborn->showModal(owner, &countClose, nullptr);
    settle();
    harness.control(eControl(1));
    pointAt(false);
    harness.control(CONTROL_MOUSE_PRESSED);
    harness.control(CONTROL_MOUSE_RELEASED);
    harness.stepFrames(2);
    EXPECT_TRUE(stubborn->isShown());
    EXPECT_FALSE(owner->isEnabled());
}

// A dialog closed by its owner's code in the same frame as the Escape or click that asked it to close (the
// click that opens the game's menu also clears the tip): what that input asked for ended with that showing.
TEST_F(DialogTest, ACloseAskedForByTheInputOfAShowingClosedAnotherWayLeavesTheNextShowingUp)
{
    struct sCase
    {
        const char* input;
        std::function<void()> give; // the input, in one dispatch
        std::function<void()> after; // what the same hand does next, on the next showing
    };
    const auto press = [&] { pointAt(false); harness.control(CONTROL_MOUSE_PRESSED); };
    const auto release = [&] { harness.control(CONTROL_MOUSE_RELEASED); };
    for (const sCase& c : {sCase{"Escape", [&] { harness.control(eControl(1)); }, [] {}},
                           sCase{"a click outside", [&] { press(); release(); }, [] {}},
                           sCase{"a press outside", press, release}})
    {
        SCOPED_TRACE(c.input);
        cDialog* dialog = makeDialog();
        dialog->showModal(owner, &countClose, nullptr);
        settle();
        c.give();
        dialog->close();
        harness.stepFrames(10);
        ASSERT_FALSE(dialog->isShown());
        s_dialogCalls = 0;

        dialog->showModal(owner, &countClose, nullptr);
        settle();
        c.after();
        harness.stepFrames(2);
        EXPECT_TRUE(dialog->isShown());
        EXPECT_FALSE(isClosing(dialog));
        EXPECT_FALSE(owner->isEnabled());
        EXPECT_EQ(s_dialogCalls, 0);
        dialog->close();
        harness.stepFrames(10);
    }
}

TEST_F(DialogTest, NestedDialogsCloseOneAtATime)
{
    cDialog* first = makeDialog();
    cDialog* second = makeDialog();
    first->showModal(owner, nullptr, nullptr);
    settle();
    second->showModal(first, &countClose, nullptr);
    settle();
    EXPECT_FALSE(first->isEnabled());

    harness.control(eControl(1));
    harness.stepFrames(1);
    EXPECT_TRUE(isClosing(second));
    EXPECT_FALSE(isClosing(first));
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(owner->isEnabled());

    // The first takes input again.
    harness.control(eControl(1));
    harness.stepFrames(1);
    EXPECT_TRUE(isClosing(first));
    EXPECT_TRUE(owner->isEnabled());
}

TEST_F(DialogTest, HideOwnerHidesAtOnceAndShowsAtFullAlphaAgain)
{
    cDialog* dialog = makeDialog();
    dialog->setHideOwner(true);
    dialog->showModal(owner, nullptr, nullptr);
    EXPECT_FALSE(owner->isShown());
    EXPECT_EQ(owner->getViewAlpha(), 0.0f);
    EXPECT_TRUE(owner->isEnabled());
    dialog->close();
    EXPECT_TRUE(owner->isShown());
    EXPECT_EQ(owner->getViewAlpha(), 1.0f);
}

TEST_F(DialogTest, WithoutOwnerOrCallbackNothingElseIsTouchedAndASecondCloseCallsTheCallbackAgain)
{
    cDialog* bare = makeDialog();
    bare->showModal(nullptr, nullptr, nullptr);
    settle();
    EXPECT_TRUE(bare->isShown());
    bare->close();
    EXPECT_TRUE(owner->isEnabled());

    cDialog* dialog = makeDialog();
    dialog->showModal(owner, &countClose, nullptr);
    dialog->close();
    owner->disable();
    dialog->close();
    EXPECT_EQ(s_dialogCalls, 2);
    EXPECT_FALSE(owner->isEnabled()); // the owner was given back once
    EXPECT_EQ(dialog->getOwner(), nullptr);
}

TEST_F(DialogTest, DeleteOnCloseKeepsTheDialogUntilTheEndOfTheFrame)
{
    cDialog* dialog = new cDialog();
    dialog->loadXML(cResourceManager::getInstance()->getXML("UI/Dialog.xml"));
    dialog->setDeleteOnClose(true);
    dialog->showModal(owner, nullptr, nullptr);
    settle();
    harness.control(eControl(1));
    EXPECT_TRUE(cView::isValid(dialog));
    harness.stepFrames(1); // closes in its step, deleted at the frame's end
    EXPECT_FALSE(cView::isValid(dialog));
    EXPECT_TRUE(owner->isEnabled());
}
} // namespace
