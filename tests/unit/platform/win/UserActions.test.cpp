/*
 * Applies simulated user actions and window calls to a headless window and compares the messages
 * it receives, in exact order, with expected lists. Headless::simulate or a window call starts the
 * change, dispatchAll runs next, and receivedMessages then holds the record. That record keeps
 * growing, so a test clears it after its preparation and before the step it measures.
 */
#include "platform/win/UserAction.h"

#include "tests/unit/platform/win/RecordingWindow.h"

namespace
{
using namespace Platform;
using TestSupport::receivedMessages;
using TestSupport::sReceived;

class UserActions : public TestSupport::cRecordingWindowTest
{
};

// The low word of the WM_ACTIVATE wParam is the activation state; a non-zero high word says that
// the window is minimised.
constexpr WPARAM MinimisedInactive = MAKEWPARAM(WA_INACTIVE, 1);

TEST_F(UserActions, EachActionOnAnActiveWindowBecomesTheMessagesWindowsWouldSend)
{
    struct sCase
    {
        const char* name;
        eUserAction action;
        std::vector<std::pair<UINT, WPARAM>> messages;
    };
    const sCase cases[] = {
        {"minimise",
         eUserAction::Minimise,
         {{WM_SYSCOMMAND, SC_MINIMIZE}, {WM_ACTIVATE, MinimisedInactive}, {WM_ACTIVATEAPP, 0}}},
        {"focus loss", eUserAction::FocusLoss, {{WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, 0}}},
        {"focus gain while active", eUserAction::FocusGain, {}},
        {"restore while normal", eUserAction::Restore, {}},
        {"maximise", eUserAction::Maximise, {{WM_SYSCOMMAND, SC_MAXIMIZE}}},
        {"close", eUserAction::Close, {{WM_CLOSE, 0}}},
    };
    for (const sCase& test : cases)
    {
        // One test body runs several cases, so the fixture is rebuilt by hand for each. The calls
        // still balance with the SetUp before and the TearDown after the body that GoogleTest
        // makes.
        TearDown();
        SetUp();
        showAndSettle();
        TestSupport::messageReaction() = [](const sReceived&) { return LRESULT{0}; }; // record only
        Headless::simulate(m_window, test.action);
        TestSupport::dispatchAll();
        std::vector<std::pair<UINT, WPARAM>> got;
        for (const sReceived& received : receivedMessages())
            got.emplace_back(received.message, received.wParam);
        EXPECT_EQ(got, test.messages) << test.name;
    }
}

TEST_F(UserActions, RestoringAMinimisedWindowRestoresThenReactivatesIt)
{
    showAndSettle();
    Headless::simulate(m_window, eUserAction::Minimise);
    TestSupport::dispatchAll();
    EXPECT_TRUE(IsIconic(m_window));
    // Drops the messages of showing and minimising, so the list below holds the restore alone.
    receivedMessages().clear();

    Headless::simulate(m_window, eUserAction::Restore);
    TestSupport::dispatchAll();
    const std::vector<sReceived> expected{{m_window, WM_SYSCOMMAND, SC_RESTORE, 0},
                                          {m_window, WM_ACTIVATEAPP, 1, 0},
                                          {m_window, WM_ACTIVATE, WA_ACTIVE, 0}};
    EXPECT_EQ(receivedMessages(), expected);
    EXPECT_FALSE(IsIconic(m_window));
}

TEST_F(UserActions, FocusComingBackToAMinimisedWindowSaysSoInTheHighWord)
{
    showAndSettle();
    DefWindowProc(m_window, WM_SYSCOMMAND, SC_MINIMIZE, 0); // the program minimised itself
    TestSupport::dispatchAll();
    receivedMessages().clear();

    Headless::simulate(m_window, eUserAction::Minimise); // already minimised: nothing new to say
    Headless::simulate(m_window, eUserAction::FocusGain);
    TestSupport::dispatchAll();
    // Gaining the focus leaves the window minimised: WA_ACTIVE is 1 and the high word is 1, so
    // wParam is 0x10001. A gain names the application first and then the window, the reverse of a
    // loss.
    const std::vector<sReceived> expected{{m_window, WM_ACTIVATEAPP, 1, 0},
                                          {m_window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0}};
    EXPECT_EQ(receivedMessages(), expected);
}

TEST_F(UserActions, ShowingAndRaisingActivateOnceAndTakeTheFocusFromTheOtherWindow)
{
    // Showing already activates the window, so SetForegroundWindow must not add a second pair of
    // messages.
    Platform::ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    TestSupport::dispatchAll();
    const std::vector<sReceived> shown{{m_window, WM_ACTIVATEAPP, 1, 0}, {m_window, WM_ACTIVATE, WA_ACTIVE, 0}};
    EXPECT_EQ(receivedMessages(), shown);
    receivedMessages().clear();

    const HWND other =
        CreateWindowEx(0, ClassName, L"Other", Style, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    // The return value is the window that was active before the call. The empty record afterwards
    // shows that m_window kept the focus.
    EXPECT_EQ(SetActiveWindow(other), m_window); // hidden windows take no focus
    TestSupport::dispatchAll();
    EXPECT_TRUE(receivedMessages().empty());
    Platform::ShowWindow(other, SW_SHOW);
    TestSupport::dispatchAll();
    // The old window hears of its loss in full before the new one hears of its gain.
    const std::vector<sReceived> switched{{m_window, WM_ACTIVATE, WA_INACTIVE, 0},
                                          {m_window, WM_ACTIVATEAPP, 0, 0},
                                          {other, WM_ACTIVATEAPP, 1, 0},
                                          {other, WM_ACTIVATE, WA_ACTIVE, 0}};
    EXPECT_EQ(receivedMessages(), switched);
    // Getting the other window back as the previous one confirms that showing it moved the focus.
    EXPECT_EQ(SetActiveWindow(m_window), other);
}
} // namespace
