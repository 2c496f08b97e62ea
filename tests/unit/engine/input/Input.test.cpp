/*
 * Tests how the input object turns keyboard, mouse and joystick records into handler calls. A test
 * feeds device events through Feed, runs process() once for each frame and compares what the
 * handlers left in g_calls and g_motion with the expected order. In the codes used here a key's
 * release is its scan code and its press lies 256 higher; mouse buttons release from 512 and press
 * from 520, and joystick buttons press from 1056. The feed and the two lists outlive a test, so
 * the fixture resets them, and make() has to run before a test binds or processes.
 */
#include "engine/input/Input.h"

#include "engine/base/Trace.h"
#include "platform/dinput8/InputFeed.h"
#include "platform/win/Registry.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace Engine;
namespace Feed = Platform::InputFeed;

// Handlers record their instance, which the tests use as a tag: the input object never reads it.
std::vector<std::uintptr_t> g_calls;
// An entry reads "instance:code=value", so one comparison checks who was called, for which
// control, with what value and in what order.
std::vector<std::string> g_motion;

// Turns a number into a pointer that record() turns back. It points at no object, so a handler
// must not dereference it.
cView* tag(std::uintptr_t _value)
{
    return reinterpret_cast<cView*>(_value);
}
// Appends on each call, so g_calls shows repeated calls as well as their order. A null instance is
// recorded as 0, which the gate test relies on.
void record(cView* _instance)
{
    g_calls.push_back(reinterpret_cast<std::uintptr_t>(_instance));
}
// For example, instance tag(1), code 529 and value -4 give "1:529=-4".
void recordMotion(eControl _code, Long _value, cView* _instance)
{
    g_motion.push_back(std::to_string(reinterpret_cast<std::uintptr_t>(_instance)) + ":" + std::to_string(_code) + "=" +
                       std::to_string(_value));
}

// The fixture does not create the input in SetUp, because some tests must attach a joystick or
// store a registry value first; they call make() when that is done.
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::setWindowBackend(Platform::eWindowBackend::Headless);
        // The feed belongs to the process, not to the input object, so events left by an earlier
        // test would otherwise turn up in this one's first frame.
        Feed::reset();
        g_calls.clear();
        g_motion.clear();
    }
    void TearDown() override
    {
        m_input.reset();
        Feed::reset();
        // A swap setting left in place would exchange the button codes in the tests that run
        // later.
        Platform::setRegistryValue("Control Panel\\Mouse", "SwapMouseButtons", std::nullopt);
    }
    // make_unique builds the new input before the assignment destroys the old one. A test that
    // calls this twice resets m_input in between, so that two inputs do not exist at once.
    cInput& make()
    {
        m_input = std::make_unique<cInput>(nullptr, nullptr);
        m_input->acquireDevices();
        return *m_input;
    }
    // Every code of the list records itself.
    void bindAll(std::initializer_list<UInt> _codes)
    {
        // The tag equals the code, so g_calls reads as the list of codes that were delivered.
        // m_input must exist already.
        for (UInt code : _codes)
            m_input->bind(static_cast<eControl>(code), record, tag(code));
    }

    std::unique_ptr<cInput> m_input;
};

TEST_F(InputTest, RecordsBecomeCodesKeyboardFirstThenMouseThenJoystick)
{
    Feed::attachJoystick(true);
    cInput& input = make();
    // 313 is the press of key 57 (57 + 256) and 284 the press of key 28. Codes 28, 512 and 1024
    // are bound too, but no matching record is fed, so they must stay out of the result.
    bindAll({57, 313, 28, 284, 512, 520, 514, 1024, 1059});
    Feed::joystickButton(3, true); // the joystick's records come last whatever their time
    Feed::mouseButton(0, true);
    Feed::key(57, true);
    Feed::key(57, false); // pressed and released within one frame: both, in order
    Feed::mouseButton(2, false);
    Feed::key(28, true);
    input.process();
    EXPECT_EQ(g_calls, (std::vector<std::uintptr_t>{313, 57, 284, 520, 514, 1059}));
}

// Buttons 0, 1 and 2 are pressed in that order in each case. With the setting "1" they arrive as
// 521, 520, 522; otherwise as 520, 521, 522, so the third button keeps its code either way.
TEST_F(InputTest, TheUsersSwapSettingExchangesOnlyTheTwoMainButtons)
{
    struct sCase
    {
        const char* setting; // null: no value
        std::vector<std::uintptr_t> codes;
    };
    const sCase cases[] = {
        {"1", {521, 520, 522}},
        {"0", {520, 521, 522}},
        {nullptr, {520, 521, 522}},
        {"10", {520, 521, 522}}, // longer than one character: not a valid setting
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.setting ? c.setting : "no value");
        // Stored before make(), so the value is there by the time the input is constructed and its
        // devices are acquired.
        Platform::setRegistryValue("Control Panel\\Mouse", "SwapMouseButtons",
                                   c.setting ? std::optional<std::string>(c.setting) : std::nullopt);
        cInput& input = make();
        bindAll({520, 521, 522});
        g_calls.clear();
        for (Platform::DWORD button : {0u, 1u, 2u})
            Feed::mouseButton(button, true);
        input.process();
        EXPECT_EQ(g_calls, c.codes);
        // The input goes before the next round's make(), which would otherwise construct its
        // successor while this one is still alive.
        m_input.reset();
        Feed::reset();
    }
}

// Code 1100 stands for any record. The two key records have no handler of their own and give 1100
// each; the left press gives 1100 from its own code and 1100 again; the right release gives 513,
// then 1100.
TEST_F(InputTest, AnyRecordHandlersFollowEachRecordsOwnHandlers)
{
    cInput& input = make();
    bindAll({1100, 513});
    input.bind(CONTROL_MOUSE_PRESSED, record, tag(1100)); // the same pair on two codes runs for each
    Feed::key(30, true);
    Feed::key(30, false);
    Feed::mouseButton(0, true);
    Feed::mouseButton(1, false);
    input.process();
    EXPECT_EQ(g_calls, (std::vector<std::uintptr_t>{1100, 1100, 1100, 1100, 513, 1100}));
}

TEST_F(InputTest, BindingsAreDistinctPairsThatOnlyTheirOwnUnbindRemoves)
{
    cInput& input = make();
    const auto space = static_cast<eControl>(57);
    // The second, identical bind adds nothing: one unbind is enough to remove the pair, and tag(2)
    // alone is left to be called.
    input.bind(space, record, tag(1));
    input.bind(space, record, tag(1));
    input.bind(space, record, tag(2));
    input.bind(space, nullptr, tag(3)); // ignored
    input.unbind(space, {record, tag(1)});
    input.unbind(space, {record, tag(9)}); // another instance: nothing
    // A release can be fed without a press before it; it becomes code 57, the one bound above.
    Feed::key(57, false);
    input.process();
    EXPECT_EQ(g_calls, std::vector<std::uintptr_t>{2});

    // Codes beyond the space are refused, not written past the tables.
    input.bind(static_cast<eControl>(CONTROL_COUNT), record, tag(4));
    input.bind(static_cast<eControl>(5000), record, tag(4));
    input.unbindControl(static_cast<eControl>(70000));
    EXPECT_FALSE(input.isKeyPresed(static_cast<eControl>(256 + 56)));

    // unbindAll empties the codes only.
    input.bindMouse(recordMotion, tag(5));
    input.unbindAll();
    g_calls.clear();
    Feed::key(57, false);
    Feed::mouseMotion(1, 0);
    input.process();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(g_motion, std::vector<std::string>{"5:528=1"});
}

TEST_F(InputTest, CharactersAndKeysComeFirstInArrivalOrderAndAreNeverKeptForLater)
{
    cInput& input = make();
    // Static because a lambda without captures is needed to convert to the plain function pointer
    // that the input takes; the same holds for the static pointers in the tests below.
    static std::wstring typed;
    typed.clear();
    auto onChar = [](wchar_t _char, cView*) { typed += _char; };
    bindAll({57});
    Feed::key(57, false);
    input.insertChar(L'x'); // nobody listens yet: dropped
    input.process();
    input.bindKeyboard(onChar, nullptr);
    // One character more than the queue holds. The leading 'a' shows that the oldest are kept and
    // the newest is the one dropped.
    for (int i = 0; i < 1025; ++i)
        input.insertChar(i == 0 ? L'a' : L'b');
    input.process();
    ASSERT_EQ(typed.size(), 1024u); // the 1025th was dropped
    EXPECT_EQ(typed.substr(0, 2), L"ab");

    // While the left Alt key is down, what was typed is dropped.
    typed.clear();
    Feed::key(56, true);
    input.insertChar(L'q');
    input.process();
    EXPECT_TRUE(input.isKeyPresed(static_cast<eControl>(56))); // a fresh snapshot after the frame
    Feed::key(56, false);
    // With Alt released, a character merely held back would appear in this frame; typed staying
    // empty shows that it was discarded.
    input.process();
    EXPECT_TRUE(typed.empty());
}

// The handler list is copied before it is walked, so a handler may change the list from inside its
// own call. The change takes effect in the next process().
TEST_F(InputTest, KeyboardHandlersMayBindAndUnbindWhileTheyAreCalled)
{
    cInput& input = make();
    static cInput* s_input;
    static int calls;
    s_input = &input;
    calls = 0;
    struct sHandlers
    {
        static void second(UInt, cView*) { ++calls; }
        static void first(UInt, cView*)
        {
            ++calls;
            s_input->unbindKey(first, nullptr);
            s_input->bindKey(second, nullptr);
        }
    };
    input.bindKey(sHandlers::first, nullptr);
    input.insertKey('A');
    input.insertKey('B');
    input.process();
    EXPECT_EQ(calls, 2); // first for both keys, from the copy taken before the walk
    input.insertKey('C');
    input.process();
    EXPECT_EQ(calls, 3); // then only second
}

// In the first frame the key release gives 30, then the click request gives a press, 520, and a
// release, 512. The release handler removes itself while running, so the second click gives 520
// alone, and a further process() adds nothing.
TEST_F(InputTest, AHandlerThatUnbindsItselfRunsOnceAndAClickRequestComesAfterTheDeviceCodes)
{
    cInput& input = make();
    static cInput* s_input;
    s_input = &input;
    struct sOnce
    {
        static void handler(cView* _instance)
        {
            record(_instance);
            s_input->unbind(CONTROL_MOUSE_RELEASED, {handler, _instance});
        }
    };
    input.bind(CONTROL_MOUSE_RELEASED, sOnce::handler, tag(512));
    input.bind(CONTROL_MOUSE_PRESSED, record, tag(520));
    bindAll({30});
    input.clickCursor();
    Feed::key(30, false);
    input.process();
    EXPECT_EQ(g_calls, (std::vector<std::uintptr_t>{30, 520, 512}));
    g_calls.clear();
    input.clickCursor();
    input.process();
    input.process(); // the request was delivered once
    EXPECT_EQ(g_calls, std::vector<std::uintptr_t>{520});
}

// The cursor notification reaches both handlers first, as code 530 with value 0. Then each handler
// in turn gets its full set: horizontal 528, vertical 529, wheel 530.
TEST_F(InputTest, MouseHandlersGetMotionAndTheCursorNotificationButNothingInAStillFrame)
{
    cInput& input = make();
    input.bindMouse(recordMotion, tag(1));
    input.bindMouse(recordMotion, tag(2));
    input.process();
    EXPECT_TRUE(g_motion.empty());

    Feed::mouseMotion(3, -4);
    Feed::mouseWheel(120);
    input.changeCursor();
    input.process();
    EXPECT_EQ(g_motion, (std::vector<std::string>{"1:530=0", "2:530=0", "1:528=3", "1:529=-4", "1:530=120", "2:528=3",
                                                  "2:529=-4", "2:530=120"}));
}

TEST_F(InputTest, AHandlerBoundByAControlHandlerJoinsTheLaterStepsOfTheSameFrame)
{
    cInput& input = make();
    static cInput* s_input;
    s_input = &input;
    // Runs while the control codes are being delivered, before the cursor and motion steps of the
    // same process(). Both steps therefore find the new handler; the horizontal motion of 0 is not
    // reported.
    auto bindMotion = [](cView*)
    {
        s_input->bindMouse(recordMotion, tag(3));
        s_input->changeCursor();
    };
    input.bind(CONTROL_MOUSE_PRESSED, bindMotion, nullptr);
    Feed::mouseButton(0, true);
    Feed::mouseMotion(0, 5);
    input.process();
    EXPECT_EQ(g_motion, (std::vector<std::string>{"3:530=0", "3:529=5"}));
}

TEST_F(InputTest, AFullDeviceBufferStillDeliversTheRecordsItKept)
{
    cInput& input = make();
    bindAll({30});
    // More records than the device buffer holds. The overflow must not cost the frame: the
    // RECORD_COUNT records that were kept are delivered.
    for (int i = 0; i < 1030; ++i)
        Feed::key(30, false);
    input.process();
    EXPECT_EQ(g_calls.size(), cInput::RECORD_COUNT);
}

TEST_F(InputTest, JoystickHandlersGetEveryAxisEachFrameAndOnlyHatsThatPoint)
{
    Feed::attachJoystick(true);
    cInput& input = make();
    ASSERT_TRUE(input.hasJoystick());
    input.bindJoystick(recordMotion, tag(7));
    // All eight axes, 1088 to 1095, are reported even at 0, and the 32767 fed here is expected as
    // 32768. Hats start at 1096, so hat 2 gives 1098; the others point nowhere and stay silent.
    Feed::joystickAxis(1, 32767);
    Feed::joystickHat(2, 18000);
    input.process();
    EXPECT_EQ(g_motion, (std::vector<std::string>{"7:1088=0", "7:1089=32768", "7:1090=0", "7:1091=0", "7:1092=0",
                                                  "7:1093=0", "7:1094=0", "7:1095=0", "7:1098=18000"}));
}

TEST_F(InputTest, LostInputIsTakenBackWithoutStoppingTheFrame)
{
    Feed::attachJoystick(true);
    cInput& input = make();
    bindAll({30, 520, 1024});
    input.bindMouse(recordMotion, tag(1));
    // Two devices lose their input in the same frame, while the mouse goes on and still delivers
    // its press and its motion.
    Feed::injectResult(Feed::eDevice::Keyboard, false, Platform::DIERR_INPUTLOST);
    Feed::injectResult(Feed::eDevice::Joystick, true, Platform::DIERR_INPUTLOST);
    Feed::key(30, false);
    Feed::mouseButton(0, true);
    Feed::mouseMotion(2, 0);
    EXPECT_NO_THROW(input.process());
    EXPECT_EQ(g_calls, std::vector<std::uintptr_t>{520}); // the lost keyboard frame is dropped
    EXPECT_EQ(g_motion, std::vector<std::string>{"1:528=2"});

    // An unplugged joystick reports the loss once; the other devices go on.
    Feed::attachJoystick(false);
    g_calls.clear();
    Feed::key(30, false);
    EXPECT_NO_THROW(input.process());
    // The second call shows that the missing joystick does not disturb later frames either; key 30
    // has been delivered once by then.
    EXPECT_NO_THROW(input.process());
    EXPECT_EQ(g_calls, std::vector<std::uintptr_t>{30});
}

// process() adds the failing expression and its own signature to the thrown text and passes the
// exception on. The comparison is literal, so a change to that text must be made here too.
TEST_F(InputTest, AThrowingHandlerStopsTheFrameWithItsPlaceInTheCallStack)
{
    cInput& input = make();
    auto fail = [](cView*) { throw cString("broken handler"); };
    input.bind(CONTROL_MOUSE_PRESSED, fail, nullptr);
    bindAll({512});
    input.bindMouse(recordMotion, tag(1));
    Feed::mouseButton(0, true);
    Feed::mouseButton(0, false);
    Feed::mouseMotion(1, 1);
    try
    {
        input.process();
        FAIL() << "the handler's exception was swallowed";
    }
    catch (const cString& _text)
    {
        EXPECT_NE(_text.find("broken handler\nhandler.m_handler(handler.m_instance) \"input\\\\InputWin\" 519\n"
                             "void cInput::process()"),
                  String::npos)
            << _text;
    }
    EXPECT_TRUE(g_calls.empty());  // the release after it was not called
    EXPECT_TRUE(g_motion.empty()); // nor were the later steps
}

TEST_F(InputTest, KeysHaveNamesAndTheCursorIsSetOnlyWhenItChanges)
{
    cInput& input = make();
    EXPECT_EQ(input.getKeyName(38), "L");
    EXPECT_EQ(input.getKeyName(183), "SYSRQ");
    EXPECT_EQ(input.getKeyName(56), "L Menu");
    EXPECT_EQ(input.getKeyName(84), "");
    EXPECT_EQ(input.getKeyName(-1), "");

    EXPECT_EQ(input.getCursor(), nullptr);
    const Platform::HCURSOR arrow = Platform::LoadCursor(nullptr, Platform::IDC_ARROW);
    input.setCursor(nullptr);
    EXPECT_EQ(input.getCursor(), nullptr); // already current: nothing set
    input.setCursor(arrow);
    EXPECT_EQ(Platform::GetCursor(), arrow);
    // Changes the system's cursor behind the input's back. The input compares with the cursor it
    // remembers, so setCursor(arrow) does nothing and the system's cursor stays null until
    // restoreCursor() sets the remembered one again.
    Platform::SetCursor(nullptr);
    input.setCursor(arrow); // the same as the current one: not set again
    EXPECT_EQ(Platform::GetCursor(), nullptr);
    input.restoreCursor(); // always sets
    EXPECT_EQ(input.getCursor(), Platform::GetCursor());
}

// Asking for an exclusive joystick leaves the flag false when there is none, and acquiring and
// releasing the devices still count as successful.
TEST_F(InputTest, WithoutAJoystickItsStepsAreSkipped)
{
    cInput& input = make();
    EXPECT_FALSE(input.hasJoystick());
    input.exclusiveJoystick(true);
    EXPECT_FALSE(input.isJoystickExclusive());
    input.exclusiveMouse(true);
    EXPECT_TRUE(input.isMouseExclusive());
    EXPECT_TRUE(input.acquireDevices());
    EXPECT_TRUE(input.unacquireDevices());
}
} // namespace

namespace
{
// Enter with Alt down is the window-mode switch: neither its press nor its release reaches Enter's handlers,
// whichever key is let go first, while Enter alone and Alt alone still do.
TEST_F(InputTest, EnterWithAltDownGoesToNoHandlerOfEnter)
{
    cInput& input = make();
    bindAll({28, 284, 156, 412, 56, 312});
    struct sPress
    {
        std::vector<std::pair<Platform::DWORD, bool>> keys;
        std::vector<std::uintptr_t> calls;
    };
    // The same input serves all five cases, so each sequence ends with its keys released. In the
    // first, Alt is already up when Enter is released, yet code 28 is held back because its press
    // was. The right Alt's own codes are not bound, so the third case expects no call.
    const sPress presses[] = {
        {{{56, true}, {28, true}, {56, false}, {28, false}}, {312, 56}},    // Alt let go first
        {{{56, true}, {28, true}, {28, false}, {56, false}}, {312, 56}},    // Enter let go first
        {{{184, true}, {156, true}, {156, false}, {184, false}}, {}},       // right Alt and the pad's Enter
        {{{28, true}, {28, false}}, {284, 28}},                             // Enter alone
        {{{56, true}, {56, false}, {28, true}, {28, false}}, {312, 56, 284, 28}}, // Alt, then Enter
    };
    for (const sPress& press : presses)
    {
        g_calls.clear();
        for (const auto& [scan, down] : press.keys)
        {
            Feed::key(scan, down);
            input.process(); // each key in a frame of its own
        }
        EXPECT_EQ(g_calls, press.calls);
    }
}

// The gate is asked for every handler bound for a view, at the moment it would run; handlers bound for no view
// always run.
TEST_F(InputTest, TheGateHoldsBackHandlersOfTheViewsItRefuses)
{
    cInput& input = make();
    static std::uintptr_t refused = 0;
    input.setGate([](const cView* _view) { return reinterpret_cast<std::uintptr_t>(_view) != refused; });
    bindAll({1});
    input.bind(eControl(1), record, tag(2));
    input.bind(eControl(1), record, nullptr);
    input.bindMouse(recordMotion, tag(2));
    input.bindMouse(recordMotion, tag(3));
    // Set after the handlers are bound, so a gate asked at binding time would have let tag(2)
    // through. Of the three handlers of code 1, the first and the one without a view run, giving 1
    // and 0.
    refused = 2;
    Feed::key(1, true);
    Feed::key(1, false);
    Feed::mouseMotion(5, 0);
    input.process();
    EXPECT_EQ(g_calls, (std::vector<std::uintptr_t>{1, 0}));
    EXPECT_EQ(g_motion, (std::vector<std::string>{"3:528=5"}));
    input.setGate(nullptr);
}
} // namespace
