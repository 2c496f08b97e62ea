/*
 * Checks the posted-message queue, the synchronous send path, key translation and the default
 * window procedure on one window of the headless backend. Messages posted to it leave the queue
 * through PeekMessage, either called by a test or inside TestSupport::dispatchAll, which also
 * translates and dispatches them. What reaches the window's procedure is appended to the list
 * behind receivedMessages(); comparing that list whole makes order, extra messages and missing
 * ones all count. The fixture gives each test a new window and an empty list.
 */
#include "platform/win/MessageQueue.h"

#include "tests/unit/platform/win/RecordingWindow.h"

namespace
{
using namespace Platform;
using TestSupport::receivedMessages;
using TestSupport::sReceived;

class MessageQueue : public TestSupport::cRecordingWindowTest
{
};

TEST_F(MessageQueue, DispatchesPostedMessagesInOrderToTheClassProcedure)
{
    PostMessage(m_window, WM_KEYDOWN, 'A', 1);
    PostMessage(m_window, WM_CHAR, 'a', 1);
    PostMessage(m_window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<std::uint16_t>(-120)), 0);

    EXPECT_FALSE(TestSupport::dispatchAll());
    // The wheel delta travels as 16 bits in the high word: -120 is 65536 - 120 = 65416 = 0xFF88,
    // so wParam is 0xFF880000. The WM_CHAR here is the posted one, since translating the 'A' key
    // adds none.
    const std::vector<sReceived> expected{
        {m_window, WM_KEYDOWN, 'A', 1}, {m_window, WM_CHAR, 'a', 1}, {m_window, WM_MOUSEWHEEL, 0xFF880000u, 0}};
    EXPECT_EQ(receivedMessages(), expected);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(receivedMessages()[2].wParam), -120);
}

TEST_F(MessageQueue, PeekMessageOnAnEmptyQueueFindsNothing)
{
    MSG msg;
    // A marker value: it survives only if a failed peek leaves the message's identifier alone.
    msg.message = 12345;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, 12345u);
}

TEST_F(MessageQueue, PeekWithoutRemoveLeavesTheMessageAndFiltersByWindowAndRange)
{
    PostMessage(m_window, WM_CHAR, 'x', 0);
    PostMessage(m_window, WM_CLOSE, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_CHAR);
    // The range holds WM_CLOSE alone, so the peek must pass over the WM_CHAR queued before it and
    // leave that in place.
    ASSERT_TRUE(PeekMessage(&msg, m_window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
    // WM_CHAR is still queued here, so finding nothing is the work of the window filter and not of
    // an empty queue.
    EXPECT_FALSE(PeekMessage(&msg, reinterpret_cast<HWND>(std::uintptr_t{8}), 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, QuitComesAfterThePostedMessagesOnceWithItsExitCode)
{
    // The quit is requested before the character is posted and must still come out after it.
    PostQuitMessage(3);
    PostMessage(m_window, WM_CHAR, 'q', 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CHAR);
    // Looking at the quit without removing it must not use it up; the removing peek below does,
    // and the last peek finds nothing.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, SendMessageRunsTheProcedureAtOnceAndMaySendAgainFromInside)
{
    PostMessage(m_window, WM_CHAR, 'p', 0);
    // The procedure records a message before it calls the reaction, so the outer maximise is
    // listed ahead of the restore sent from inside it. The inner call does not match the condition
    // and returns 5, which ends the nesting; the outer 7 shows that the nested result does not
    // replace it.
    TestSupport::messageReaction() = [this](const sReceived& _received) -> LRESULT
    {
        if (_received.message == WM_SYSCOMMAND && _received.wParam == SC_MAXIMIZE)
        {
            // As the engine does on maximise: restore first, from inside the same procedure.
            SendMessage(m_window, WM_SYSCOMMAND, SC_RESTORE, 0);
            return 7;
        }
        return _received.message == WM_SYSCOMMAND ? 5 : 0;
    };

    EXPECT_EQ(SendMessage(m_window, WM_SYSCOMMAND, SC_MAXIMIZE, 0), 7);
    const std::vector<sReceived> expected{{m_window, WM_SYSCOMMAND, SC_MAXIMIZE, 0},
                                          {m_window, WM_SYSCOMMAND, SC_RESTORE, 0}};
    EXPECT_EQ(receivedMessages(), expected);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)); // the posted message waited its turn
    EXPECT_EQ(msg.message, WM_CHAR);
}

TEST_F(MessageQueue, AProcedureMayDestroyItsWindowWhileHandlingAMessage)
{
    PostMessage(m_window, WM_CLOSE, 0, 0);
    PostMessage(m_window, WM_CHAR, 'z', 0);
    PostMessage(nullptr, WM_CHAR, 'n', 0); // a thread message: no window to dispatch to

    EXPECT_FALSE(TestSupport::dispatchAll()); // DefWindowProc destroys the window on WM_CLOSE

    // Only the close is recorded: 'z' was dropped with its window, and 'n' has no window whose
    // procedure could record it. The destruction itself adds no message to the list either.
    const std::vector<sReceived> expected{{m_window, WM_CLOSE, 0, 0}};
    EXPECT_EQ(receivedMessages(), expected); // its queued messages went with it
    // m_window still holds the old handle value, so these calls check that a destroyed window
    // yields 0 or failure and not a call into the procedure.
    EXPECT_EQ(SendMessage(m_window, WM_CHAR, 'x', 0), 0);
    EXPECT_FALSE(PostMessage(m_window, WM_CHAR, 'x', 0));
}

TEST_F(MessageQueue, TranslateMessageAddsTheControlCharactersOfKeysOnly)
{
    struct sCase
    {
        UINT message;
        WPARAM key;
        bool translated;
    };
    // The translated keys are those whose virtual-key code equals their control character (8, 9,
    // 13 and 27), which is why the character's wParam can be compared with the key itself.
    const sCase cases[] = {
        {WM_KEYDOWN, VK_BACK, true},       {WM_KEYDOWN, VK_TAB, true},  {WM_KEYDOWN, VK_RETURN, true},
        {WM_KEYDOWN, VK_ESCAPE, true},     {WM_KEYDOWN, 'A', false},    {WM_KEYDOWN, VK_LEFT, false},
        {WM_SYSKEYDOWN, VK_RETURN, false}, {WM_CHAR, VK_RETURN, false},
    };
    for (const sCase& test : cases)
    {
        MSG msg;
        msg.hwnd = m_window;
        msg.message = test.message;
        msg.wParam = test.key;
        EXPECT_EQ(TranslateMessage(&msg), test.translated) << test.key;
        MSG character;
        // This peek also removes the character, so the next case starts with an empty queue.
        EXPECT_EQ(PeekMessage(&character, nullptr, 0, 0, PM_REMOVE), test.translated) << test.key;
        if (test.translated)
        {
            EXPECT_EQ(character.message, WM_CHAR);
            EXPECT_EQ(character.wParam, test.key);
        }
    }
}

TEST_F(MessageQueue, ATranslatedCharacterComesRightAfterItsKey)
{
    PostMessage(m_window, WM_KEYDOWN, VK_RETURN, 1);
    PostMessage(m_window, WM_KEYDOWN, VK_BACK, 1);
    TestSupport::dispatchAll();
    // Both keys are queued before dispatching starts, yet character 13 arrives before the
    // Backspace key: a translated character goes ahead of messages already waiting. It takes over
    // the key's lParam of 1.
    const std::vector<sReceived> expected{{m_window, WM_KEYDOWN, VK_RETURN, 1},
                                          {m_window, WM_CHAR, 13, 1},
                                          {m_window, WM_KEYDOWN, VK_BACK, 1},
                                          {m_window, WM_CHAR, 8, 1}};
    EXPECT_EQ(receivedMessages(), expected);
}

TEST_F(MessageQueue, DefWindowProcCarriesOutTheSystemCommands)
{
    // The window has to be shown and active first, or losing and regaining the active state below
    // would prove nothing.
    showAndSettle();
    Headless::sWindowState state;
    DefWindowProc(m_window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(Headless::getWindowState(m_window, state));
    EXPECT_TRUE(state.minimised);
    EXPECT_TRUE(IsIconic(m_window));
    EXPECT_FALSE(state.active);

    DefWindowProc(m_window, WM_SYSCOMMAND, SC_RESTORE, 0);
    Headless::getWindowState(m_window, state);
    EXPECT_FALSE(state.minimised);
    EXPECT_TRUE(state.active);

    // Taken after the restore and before the maximise, this is the rectangle the final restore
    // must bring back.
    RECT normal;
    GetWindowRect(m_window, &normal);
    DefWindowProc(m_window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Headless::getWindowState(m_window, state);
    EXPECT_TRUE(state.maximised);
    RECT outer;
    GetWindowRect(m_window, &outer);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.bottom, 984); // the work area's bottom

    // A command that is to leave the window's state alone: it stays maximised.
    DefWindowProc(m_window, WM_SYSCOMMAND, SC_KEYMENU, 0);
    Headless::getWindowState(m_window, state);
    EXPECT_TRUE(state.maximised);

    DefWindowProc(m_window, WM_SYSCOMMAND, SC_RESTORE, 0);
    GetWindowRect(m_window, &outer);
    EXPECT_TRUE(outer == normal);
}
} // namespace
