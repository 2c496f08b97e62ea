/*
 * Tests how views pass their state down a tree and which global registries they join: the set of
 * processed views, the list of fading views and the draw list of controls. A view is processed
 * while it and its parents are shown and enabled, so a call on a parent changes the registration
 * of its descendants. A parent also deletes its children when it dies. Tests that expect an empty
 * registry rely on the views of earlier tests being gone.
 */
#include "engine/UI/View.h"

#include "engine/UI/Control.h"
#include "engine/UI/Registry.h"
#include "engine/base/Timer.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

using Engine::cView;
namespace UI = Engine::UI;

namespace
{
// A view can be copied into a new one but not assigned over an existing one; the build stops here
// if that changes.
static_assert(!std::is_copy_assignable_v<cView>);

bool processed(cView* _view)
{
    return UI::getProcessRegistry().views.count(_view) != 0;
}

TEST(View, ANewViewIsHiddenDisabledAndInNoRegistry)
{
    cView parent;
    // Must be declared after its parent: locals are destroyed in reverse order, so the child is
    // gone before the parent deletes the children it still has. The other way round, the parent
    // would delete a view on the stack.
    cView child(&parent);
    EXPECT_FALSE(child.isVisible());
    EXPECT_FALSE(child.isEnabled());
    EXPECT_EQ(child.getViewAlpha(), 0.0f);
    EXPECT_FALSE(processed(&child));
    EXPECT_EQ(child.getParent(), &parent);
    EXPECT_EQ(parent.getChildren().count(&child), 1u);
}

TEST(View, JoinsTheProcessSetOnlyWhenEnabledAndShownThroughItsParents)
{
    cView parent;
    cView child(&parent);
    child.show();
    child.enable();
    // isVisible() is the view's own flag, while isShown() takes the parents into account.
    EXPECT_TRUE(child.isVisible());
    EXPECT_FALSE(child.isShown()); // the parent is hidden
    EXPECT_FALSE(processed(&child));

    parent.show();
    parent.enable();
    EXPECT_TRUE(processed(&parent));
    EXPECT_TRUE(processed(&child));

    parent.hide();
    EXPECT_FALSE(processed(&child));
    EXPECT_FALSE(processed(&parent));
    parent.show();
    EXPECT_TRUE(processed(&child));

    parent.disable();
    // Unlike hiding, disabling a parent shows in what the child reports about itself.
    EXPECT_FALSE(child.isEnabled());
    EXPECT_FALSE(processed(&child));
}

TEST(View, ACopyKeepsTheParentAndFlagsButNotTheChildrenOrAlpha)
{
    cView parent;
    parent.show();
    parent.enable();
    cView prototype(&parent);
    cView grandchild(&prototype);
    prototype.show();
    prototype.enable();
    cView copy(prototype);
    EXPECT_EQ(copy.getParent(), &parent);
    EXPECT_TRUE(copy.getChildren().empty());
    EXPECT_EQ(copy.getViewAlpha(), 0.0f);
    // The copy joins the process set on construction, without a show() or enable() call of its
    // own.
    EXPECT_TRUE(processed(&copy));
}

TEST(View, DeletingAParentDeletesItsChildrenAndForgetsThemEverywhere)
{
    auto parent = std::make_unique<cView>();
    auto* child = new cView(parent.get());
    auto* grandchild = new cView(child);
    parent->show();
    parent->enable();
    child->show();
    child->enable();
    grandchild->showTransparently();
    ASSERT_TRUE(processed(child));
    parent.reset();
    // Both pointers now refer to deleted views, so they serve as mere addresses for isValid() and
    // must not be dereferenced.
    EXPECT_FALSE(cView::isValid(child));
    EXPECT_FALSE(cView::isValid(grandchild));
    EXPECT_TRUE(UI::getProcessRegistry().views.empty());
    EXPECT_TRUE(UI::getTransparenty().empty());
}

TEST(View, DetachingAVisibleViewFromAHiddenParentShowsIt)
{
    cView parent;
    auto child = std::make_unique<cView>(&parent);
    child->show();
    child->enable();
    EXPECT_FALSE(child->isShown());
    child->setParent(nullptr);
    // Its own visible flag was set all along; the hidden parent alone kept it from being shown.
    EXPECT_TRUE(child->isShown());
    EXPECT_FALSE(processed(child.get())); // it keeps the disabled state its old parent chain gave it
    EXPECT_TRUE(parent.getChildren().empty());
}

// Counts how often its hooks run.
class cCountingView : public cView
{
public:
    using cView::cView;
    // Each override counts and then calls the base version, so the view still behaves as a plain
    // cView.
    void showed() override
    {
        ++hooks;
        cView::showed();
    }
    void hid() override
    {
        ++hooks;
        cView::hid();
    }
    void enabled() override
    {
        ++hooks;
        cView::enabled();
    }
    void disabled() override
    {
        ++hooks;
        cView::disabled();
    }
    long hooks = 0;
};

TEST(View, ShowingAndHidingADeepTreeReachesEachViewAFewTimesAtMost)
{
    // A chain 40 deep: walks that repeat at every level would run the deepest hooks 2^40 times.
    cView root;
    std::vector<cCountingView*> chain;
    cView* parent = &root;
    for (int i = 0; i < 40; ++i)
    {
        chain.push_back(new cCountingView(parent));
        chain.back()->show();
        chain.back()->enable();
        parent = chain.back();
    }
    cCountingView& deepest = *chain.back();
    // Resets the counter first, so the limit of 8 applies to a single operation, and then checks
    // whether the deepest view is processed.
    const auto step = [&](auto _operation, bool _processed)
    {
        deepest.hooks = 0;
        _operation();
        EXPECT_LE(deepest.hooks, 8);
        EXPECT_EQ(processed(&deepest), _processed);
    };
    step([&] { root.show(); }, false);
    step([&] { root.enable(); }, true);
    step([&] { root.hide(); }, false);
    step([&] { root.show(); }, true);
    step([&] { root.show(); }, true);
    step([&] { chain.front()->disable(); }, false);
    step([&] { chain.front()->enable(); }, true);
    // Once detached, the rest of the chain has no parent above it and stays processed on its own
    // flags. The next step puts it back under root, which also makes root delete it at the end.
    step([&] { chain[1]->setParent(nullptr); }, true);
    step([&] { chain[1]->setParent(&root); }, true);
    step([&] { root.hide(); }, false);
}

TEST(View, ShowAfterAFinishedHideFadeProcessesAgain)
{
    TestSupport::cEngineHarness harness;
    harness.start();
    auto view = std::make_unique<cView>();
    cView* child = new cView(view.get());
    for (cView* v : {view.get(), child})
    {
        v->show();
        v->enable();
    }
    view->hideTransparently();
    EXPECT_FALSE(processed(view.get())) << "a hiding view stops processing at once";
    harness.stepFrames(10); // the fade takes about 75 ms
    // Makes sure the fade is over; otherwise show() would be tested against a fade still running.
    ASSERT_EQ(view->getFadeState(), cView::eFade::None);
    ASSERT_FALSE(view->isVisible());
    view->show();
    EXPECT_TRUE(processed(view.get()));
    EXPECT_TRUE(processed(child));
}

TEST(View, AShowingFadeEndsAtAlphaOneHoweverFarItsLastStepGoes)
{
    TestSupport::cEngineHarness harness;
    harness.start();
    // A frame has to run first, because the frame time read next is used as a divisor.
    harness.stepFrames(1);
    const Engine::Float frame = Engine::cTimer::getInstance()->getFrameTime();
    for (Engine::Float step : {0.3f, 0.5f, 0.7f, 1.0f, 2.5f}) // overshooting by 0.2, 0, 0.4, 0 and 1.5
    {
        cView root;
        cView child(&root);
        child.show();
        // Makes each changeTransparency() move alpha by step: with 0.3 the fourth call would reach
        // 1.2, and the end value must still be exactly 1.
        root.setTranparencySpeed(step / frame);
        root.showTransparently();
        while (root.getFadeState() == cView::eFade::Showing)
            root.changeTransparency();
        EXPECT_EQ(root.getViewAlpha(), 1.0f) << step;
        EXPECT_EQ(child.getRootAlpha(), 1.0f) << step; // what its controls draw with
    }
}

TEST(View, LockAndUnlockReachEveryDescendant)
{
    cView root;
    cView child(&root);
    cView grandchild(&child);
    root.lock();
    for (const cView* view : {&root, &child, &grandchild})
        EXPECT_TRUE(view->isLocked());
    root.unlock();
    for (const cView* view : {&root, &child, &grandchild})
        EXPECT_FALSE(view->isLocked());
}

TEST(View, LoadsItsFlagsFromItsNode)
{
    TestSupport::cEngineHarness harness;
    harness.data("Views.xml", R"(<Views>
        <Empty/>
        <Shown Visible="1" Enable="1" TranparencySpeed="2.5" AbsoluteEnable="1"/>
        <NotAbsolute AbsoluteEnable="0"/>
    </Views>)");
    harness.start();
    Engine::iXML* document = Engine::cResourceManager::getInstance()->getXML("Views.xml");
    auto node = [&](const char* _name)
    {
        Engine::iXML* child = nullptr;
        EXPECT_TRUE(document->get(_name, child));
        return child;
    };

    // One view loads three nodes in turn, so what an earlier node left behind shows what a missing
    // attribute does: Visible and Enable fall back to off, while the speed stays at 2.5.
    cView view;
    view.loadXML(node("Shown"));
    EXPECT_TRUE(view.isShown());
    EXPECT_TRUE(processed(&view));
    EXPECT_TRUE(view.isAbsoluteActive());
    EXPECT_FLOAT_EQ(view.getTranparencySpeed(), 2.5f);

    view.loadXML(node("NotAbsolute")); // hides and disables; "0" does not take absolute processing away
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(processed(&view));
    EXPECT_TRUE(view.isAbsoluteActive());

    view.show();
    view.enable();
    view.loadXML(node("Empty"));
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.isEnabled());
    EXPECT_FLOAT_EQ(view.getTranparencySpeed(), 2.5f);
}

TEST(Control, JoinsTheDrawListOnceWhileShown)
{
    Engine::cControl control;
    control.show();
    control.show();
    control.hide();
    control.show();
    // Neither the repeated show() nor the one after hide() may leave a second entry in the list.
    EXPECT_EQ(std::count(UI::getDrawList().begin(), UI::getDrawList().end(), &control), 1);
    EXPECT_TRUE(control.isInDrawList());
    control.hide();
    EXPECT_TRUE(UI::getDrawList().empty());
}

TEST(Control, MovesAndDeepensItsControlChildrenWithIt)
{
    Engine::cControl parent;
    Engine::cControl child(&parent);
    child.setPosition({10, 5});
    child.setDeep(2);
    parent.setPosition({100, 100});
    parent.setDeep(1);
    // The child's position is absolute: the parent's (100, 100) is added to its (10, 5), and the
    // depths add up to 3 in the same way.
    EXPECT_EQ(child.getPosition(), Engine::Vector2(110, 105));
    EXPECT_FLOAT_EQ(child.getDeep(), 3.0f);
}

TEST(Control, HitTestIsTheTurnedRectangleWithItsEdges)
{
    Engine::cControl control;
    control.setPosition({100, 100});
    control.setSize({40, 20});
    struct sCase
    {
        Engine::Float angle;
        Engine::Vector2 point;
        bool hit;
    };
    // The position is the centre, so the upright rectangle spans x 80 to 120 and y 90 to 110, its
    // edges and corners included. Turned by 90 degrees it spans x 90 to 110 and y 80 to 120, so
    // (100, 119) is inside and (119, 100) is not.
    const sCase cases[] = {
        {0, {100, 100}, true},  {0, {120, 110}, true},  {0, {121, 100}, false},
        {0, {100, 111}, false}, {90, {100, 119}, true}, {90, {119, 100}, false},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees at " << c.point.x << ", " << c.point.y);
        control.setAngle(c.angle);
        EXPECT_EQ(control.pointInRect(c.point), c.hit);
    }
}
} // namespace
