/*
 * Checks a picture's backward animation and the hooks that run when views are shown or hidden.
 * Shown hooks wait in a pending queue and are repeated until they return true, while hidden hooks
 * are counted as soon as hide() returns. The counters are shared by the tests, so each test resets
 * those it checks.
 */
#include "engine/UI/Picture.h"

#include "engine/UI/Registry.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using Engine::cPicture;
using Engine::cView;
namespace UI = Engine::UI;

namespace
{
int s_showedCalls = 0;
int s_hidCalls = 0;
int s_readyAfter = 0;

TEST(Picture, PlaysItsAnimationBackwardsWhenInverse)
{
    TestSupport::cEngineHarness harness;
    harness.start();
    cPicture picture;
    picture.PlayAnimation = true;
    picture.anim_inverce = true;
    picture.setAnimPosition(0.5f);
    picture.show();
    picture.enable();
    harness.stepFrames(2);
    // Two frames of 0.016 each are taken off the start position: 0.5 - 0.032 = 0.468.
    EXPECT_NEAR(picture.getAnimPosition(), 0.5f - 0.032f, 1e-4);
}

TEST(Picture, AShownHookRunsEachFrameUntilItIsDone)
{
    s_showedCalls = 0;
    s_readyAfter = 3;
    cPicture picture;
    picture.m_onShowed = [](cView*) { return ++s_showedCalls >= s_readyAfter; };
    picture.show();
    picture.enable();
    for (int frame = 0; frame < 5; ++frame)
        picture.runPendingCallbacks();
    // The third call returns true and removes the hook, so the last two of the five frames call
    // nothing.
    EXPECT_EQ(s_showedCalls, 3);
    EXPECT_EQ(picture.getPendingCount(), 0u);
}

// The tree walks call a grandchild's shown and hidden hooks several times for one show or hide; each
// hook must leave one trace of one change.
TEST(Picture, HooksRepeatedByTheTreeWalksTakeEffectOnce)
{
    s_showedCalls = 0;
    s_hidCalls = 0;
    cView root;
    cPicture child(&root);
    cPicture grandchild(&child);
    cPicture greatGrandchild(&grandchild);
    for (cPicture* picture : {&grandchild, &greatGrandchild})
    {
        picture->m_onShowed = [](cView*) { return ++s_showedCalls, true; };
        picture->m_onHid = [](cView*) { ++s_hidCalls; };
        picture->show();
    }
    child.show();
    root.show();
    // The hook is queued, not yet run: showing the picture, its parent and then the root must
    // still leave a single entry.
    EXPECT_EQ(grandchild.getPendingCount(), 1u);
    EXPECT_EQ(greatGrandchild.getPendingCount(), 1u);
    for (cPicture* picture : {&child, &grandchild, &greatGrandchild})
        EXPECT_EQ(std::count(UI::getDrawList().begin(), UI::getDrawList().end(), picture), 1);

    root.hide();
    EXPECT_EQ(s_hidCalls, 2);
    // Hiding a tree that is already hidden must not call the hooks again.
    root.hide();
    EXPECT_EQ(s_hidCalls, 2);
    EXPECT_TRUE(UI::getDrawList().empty());
}
} // namespace
