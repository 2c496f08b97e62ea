// The profile selection screen on the headless engine: keys and buttons through the input devices,
// typed characters as the window's character messages.
#include "src/Common/ScrollableSelectProfile.h"

#include "engine/files/Profile.h"
#include "engine/UI/TextBox.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/YesNo.h"
#include "platform/win/Types.h"
#include "src/Common/Player.h"
#include "src/Common/ScrollableList.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/support/FontFile.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using TestSupport::cEngineHarness;

namespace
{
const char* const FONT = "Font='fonts/ascii.fnt' Texture='fonts/ascii.png'";

std::string selectUser(int _maxProfiles)
{
    const std::string font = FONT;
    return "<SelectUser StringOK='Play' StringNew='Create' StringConfirm='Delete it?' MaxProfiles='" +
           std::to_string(_maxProfiles) + "' StringBlank='Blank' StringLetter='Letter' StringLong='Long' "
           "Visible='1' Enable='1'><Message position='512,500' " + font + " Visible='1' Enable='1'/>"
           "<List position='512,300' size='300,200' Visible='1' Enable='1'>"
           "<Mask position='512,300' size='300,200' alpha='0' Visible='1' Enable='1'/>"
           "<Layout Visible='1' Enable='1'/></List>"
           "<UserNamePattern size='200,30' Visible='1' Enable='1'><Text " + font +
           " color='FFFFFF' color_current='FFD878'/></UserNamePattern>"
           "<NameEdit position='512,450' " + font + " MaxLength='400' Visible='1' Enable='1'/>"
           "<OkButton position='400,600' size='100,40' Visible='1' Enable='1'><Text " + font + "/></OkButton>"
           "<ExitButton position='520,600' size='100,40' Visible='1' Enable='1'/>"
           "<DeleteButton position='640,600' size='100,40' Visible='1' Enable='1'/>"
           "<CancelButton position='760,600' size='100,40' Visible='1' Enable='1'/></SelectUser>";
}

int s_ok = 0;
int s_cancel = 0;

class SelectProfile : public testing::Test
{
protected:
    /// A data folder with the profiles _names stored, a player for _current, and the screen open.
    void start(const std::vector<std::wstring>& _names, const std::wstring& _current, int _maxProfiles = 50)
    {
        s_ok = s_cancel = 0;
        harness.data("sys/constants.xml", "<constants><game window_title='Sunstones' app_directory='Sunstones' "
                                          "profiles='profiles'/><Time MinFps='10' MaxFps='60'/></constants>");
        harness.data("fonts/ascii.fnt", TestSupport::makeAsciiFontFile());
        harness.data("fonts/ascii.png", TestSupport::smallPicture());
        harness.data("UI/SelectUser.xml", selectUser(_maxProfiles));
        harness.data("Ui/YesNoDelete.xml", "<YesNo position='512,384' size='300,200' PauseYes='0'>"
                                           "<Text position='512,360' size='280,100'/>"
                                           "<YesButton position='460,430' size='100,40' Visible='1' Enable='1'/>"
                                           "<NoButton position='564,430' size='100,40' Visible='1' Enable='1'/>"
                                           "</YesNo>");
        harness.start();
        for (const std::wstring& name : _names)
            delete new cProfile(name);
        if (!_current.empty())
            new cPlayer(_current);
        screen = new cScrollableSelectProfile();
        screen->setOnOk([] { ++s_ok; });
        screen->setOnCancel([] { ++s_cancel; });
        screen->hide();
        screen->showTransparently();
        screen->enable();
        harness.stepFrames(2);
    }
    void TearDown() override
    {
        delete cScrollableSelectProfile::getInstance();
        delete cPlayer::getInstance();
        delete cProfile::getInstance();
    }
    /// Lets the delete question fade out and go: it is a root view of its own.
    void closeQuestion() { harness.stepFrames(60); }
    void type(const std::wstring& _text)
    {
        for (wchar_t c : _text)
            harness.post(Platform::WM_CHAR, Platform::WPARAM(c));
        harness.stepFrames(1);
    }
    void erase()
    {
        type(std::wstring(screen->getNameEdit()->getText().size(), L'\b'));
    }
    std::vector<std::wstring> listed() const
    {
        std::vector<std::wstring> names;
        for (UInt i = 0; i < screen->getList()->getItemsCount(); ++i)
            names.push_back(dynamic_cast<cTextAnimButton*>(screen->getList()->getItem(i))->getText()->getText());
        return names;
    }
    std::wstring playerName() const
    {
        return cPlayer::getInstance() ? cProfile::getInstance()->m_name : L"(none)";
    }
    void clickOn(cControl* _control)
    {
        harness.click(int(_control->getPosition().x), int(_control->getPosition().y));
        harness.stepFrames(1);
    }

    cEngineHarness harness{TestSupport::frameOptions(16)};
    cScrollableSelectProfile* screen = nullptr;
};

TEST_F(SelectProfile, ListsTheNamesByCharacterCodeAndStartsOnTheCurrentUser)
{
    start({L"carl", L"Bob", L"alice"}, L"carl");
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Bob", L"alice", L"carl"}));
    EXPECT_EQ(screen->getNameEdit()->getText(), L"carl");
    EXPECT_EQ(screen->getOkButton()->getText()->getText(), L"Play");
    EXPECT_TRUE(screen->getDeleteButton()->isEnabled());
    EXPECT_TRUE(screen->getCancelButton()->isEnabled()); // enabled again after the name's rule
}

// The filter itself: the text box would also drop what its font lacks, which would hide a fault here.
TEST_F(SelectProfile, TheNameFilterRefusesPunctuationAndControlCharacters)
{
    start({L"Bob"}, L"Bob");
    const std::pair<wchar_t, bool> cases[] = {
        {L'\b', true},  {L'a', true},   {L'Z', true},    {L'7', true},    {L'-', true},
        {L'.', false},  {L'_', false},  {L'@', false},   {L'~', false},   {0x2116, false},
        {0xA0, false},  {0xBF, false},  {0x84, false},   {0x95, false},   {0x00, false},
        {0x01, false},  {0x0A, false},  {0x1B, false},   {0x1F, false},   {0x7F, false},
        {L' ', false}, // the test font has no space
    };
    for (const auto& [character, accepted] : cases)
    {
        wchar_t c = character;
        EXPECT_EQ(cScrollableSelectProfile::OnConfirmChar(&c), accepted) << int(character);
    }
    erase();
    type(L"Zo.e_");
    EXPECT_EQ(screen->getNameEdit()->getText(), L"Zoe");
}

struct sNameCase
{
    const wchar_t* name;
    bool okEnabled;
    const wchar_t* okText;
    bool deleteEnabled;
    bool cancelEnabled;
};

TEST_F(SelectProfile, TheTypedNameSetsOkDeleteAndCancel)
{
    start({L"Bob", L"alice"}, L"Bob");
    const sNameCase cases[] = {
        {L"", false, nullptr, false, true},
        {L"alice", true, L"Play", true, false},
        {L"Alice", true, L"Create", false, true}, // case counts: a new name
        {L"Dora", true, L"Create", false, true},
    };
    for (const sNameCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        erase();
        type(c.name);
        EXPECT_EQ(screen->getNameEdit()->getText(), c.name);
        EXPECT_EQ(screen->getOkButton()->isEnabled(), c.okEnabled);
        if (c.okText)
        {
            EXPECT_EQ(screen->getOkButton()->getText()->getText(), c.okText);
        }
        EXPECT_EQ(screen->getDeleteButton()->isEnabled(), c.deleteEnabled);
        EXPECT_EQ(screen->getCancelButton()->isEnabled(), c.cancelEnabled);
    }
}

TEST_F(SelectProfile, EnterMakesTheNewProfileAndClosesTheScreen)
{
    start({L"Bob"}, L"Bob");
    erase();
    type(L"Dora");
    harness.control(28);
    EXPECT_EQ(s_ok, 1);
    EXPECT_EQ(playerName(), L"Dora");
    EXPECT_EQ(screen->getFadeState(), cView::eFade::Discarding);
    harness.control(28); // the keys left with the screen
    EXPECT_EQ(s_ok, 1);
    NAME_LIST names;
    cProfile::getInstance()->getNames(names);
    EXPECT_EQ(names, (NAME_LIST{L"Bob", L"Dora"}));
}

// With the list exactly full a new name keeps Create off on every frame after it is typed, not only
// the first: the screen's per-frame update must not turn it back on.
TEST_F(SelectProfile, AtTheMaximumOnlyStoredNamesAreConfirmed)
{
    start({L"a", L"b", L"c"}, L"a", 3);
    erase();
    type(L"d");
    EXPECT_EQ(screen->getOkButton()->getText()->getText(), L"Create");
    for (int frame = 0; frame < 10; ++frame)
    {
        EXPECT_FALSE(screen->getOkButton()->isEnabled()) << "frame " << frame;
        harness.stepFrames(1);
    }
    EXPECT_FALSE(screen->getOkButton()->isEnabled());
    harness.control(28);
    EXPECT_EQ(s_ok, 0);
    erase();
    type(L"c");
    EXPECT_TRUE(screen->getOkButton()->isEnabled());
    harness.control(28);
    EXPECT_EQ(s_ok, 1);
    EXPECT_EQ(playerName(), L"c");
}

// A pick from the list plays at once: Cancel has nothing to take back, and Escape leaves the list with the player
// picked, as OK does, where it once kept the player in a list only OK or Delete closed.
TEST_F(SelectProfile, ASelectedEntryStaysCurrentAndEscapeLeavesTheListWithIt)
{
    start({L"Bob", L"alice"}, L"Bob");
    clickOn(screen->getList()->getItem(1));
    EXPECT_EQ(playerName(), L"alice");
    EXPECT_EQ(screen->getNameEdit()->getText(), L"alice");
    EXPECT_FALSE(screen->getCancelButton()->isEnabled());
    harness.control(1); // Escape
    EXPECT_EQ(s_ok, 1) << "Escape left the list with the player picked";
    EXPECT_EQ(s_cancel, 0);
    EXPECT_EQ(playerName(), L"alice");
}

TEST_F(SelectProfile, ASelectedEntryStaysCurrentAfterCancel)
{
    start({L"Bob", L"alice"}, L"Bob");
    clickOn(screen->getList()->getItem(1));
    screen->getCancelButton()->enable();
    clickOn(screen->getCancelButton());
    EXPECT_EQ(s_cancel, 1);
    EXPECT_EQ(playerName(), L"alice");
}

TEST_F(SelectProfile, DeletingMakesTheFirstRemainingProfileCurrent)
{
    start({L"Bob", L"alice", L"carl"}, L"alice");
    erase();
    type(L"carl");
    clickOn(screen->getDeleteButton());
    EXPECT_FALSE(screen->isShown());
    harness.stepFrames(20); // the panel fades in
    harness.control(28);    // yes
    harness.stepFrames(2);
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Bob", L"alice"}));
    EXPECT_EQ(playerName(), L"Bob");
    EXPECT_TRUE(screen->isShown());
    EXPECT_FALSE(screen->getExitButton()->isEnabled()); // and stays so until the screen closes
    // Enabled again, the screen puts the new current user into the name field.
    EXPECT_EQ(screen->getNameEdit()->getText(), L"Bob");
    EXPECT_TRUE(screen->getDeleteButton()->isEnabled());
    closeQuestion();
}

TEST_F(SelectProfile, AfterTheLastProfileIsDeletedNothingCancels)
{
    start({L"Bob"}, L"Bob");
    clickOn(screen->getDeleteButton());
    harness.stepFrames(20);
    harness.control(28);
    harness.stepFrames(2);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(cPlayer::getInstance(), nullptr);
    EXPECT_FALSE(screen->getCancelButton()->isEnabled());
    harness.control(1);
    cScrollableSelectProfile::onCancelForced(screen->getCancelButton());
    EXPECT_EQ(s_cancel, 0);
    EXPECT_TRUE(screen->isEnabled());
    closeQuestion();
}
} // namespace

// A name is what is left of the typed text without the spaces at its ends: "Anna " plays Anna, and a name
// of spaces is no name, which the screen says when it is typed and when it is confirmed.
TEST_F(SelectProfile, NamesLoseTheirEndSpacesAndABlankNameIsRefusedWithAWord)
{
    start({L"Anna"}, L"Anna");
    const auto message = [this] { return screen->getMessages().getLine()->getText(); };
    EXPECT_EQ(message(), L"");
    screen->getNameEdit()->setText(L"Anna ");
    cScrollableSelectProfile::onNameChanged(screen->getNameEdit());
    EXPECT_TRUE(screen->isNameInsideList());
    EXPECT_EQ(screen->getOkButton()->getText()->getText(), L"Play");

    screen->getNameEdit()->setText(L"   ");
    cScrollableSelectProfile::onNameChanged(screen->getNameEdit());
    harness.stepFrames(1);
    EXPECT_FALSE(screen->getOkButton()->isEnabled());
    EXPECT_EQ(message(), L"Blank");
    harness.control(28);
    EXPECT_EQ(s_ok, 0);
    EXPECT_EQ(message(), L"Blank");

    screen->getNameEdit()->setText(L" Dora  ");
    cScrollableSelectProfile::onNameChanged(screen->getNameEdit());
    EXPECT_EQ(message(), L"");
    harness.control(28);
    EXPECT_EQ(s_ok, 1);
    EXPECT_EQ(playerName(), L"Dora");
    NAME_LIST names;
    cProfile::getInstance()->getNames(names);
    EXPECT_EQ(names, (NAME_LIST{L"Anna", L"Dora"}));
}

// A key the field refuses says why, whatever the reason, and the next key that is taken clears it.
TEST_F(SelectProfile, ARefusedKeySaysWhy)
{
    start({L"Bob"}, L"Bob");
    const auto message = [this] { return screen->getMessages().getLine()->getText(); };
    erase();
    type(L"Zo");
    for (wchar_t refused : {wchar_t(0x141), wchar_t(0x6771), L'.'}) // a letter the font lacks, one no font here has, a sign
    {
        type(L"e");
        EXPECT_EQ(message(), L"");
        type(std::wstring(1, refused));
        EXPECT_EQ(message(), L"Letter") << int(refused);
    }
    EXPECT_EQ(screen->getNameEdit()->getText(), L"Zoeee");
    // Up to the field's width, and one more: the name cannot grow, and the screen says so.
    screen->getNameEdit()->setMaxLength(screen->getNameEdit()->getWidth() + 30.0f);
    std::wstring before;
    for (int i = 0; i < 200 && before != screen->getNameEdit()->getText(); ++i)
    {
        before = screen->getNameEdit()->getText();
        type(L"W");
    }
    EXPECT_LT(screen->getNameEdit()->getWidth(), screen->getNameEdit()->getMaxLength());
    EXPECT_EQ(message(), L"Long");
    type(L"\b");
    EXPECT_EQ(message(), L"");
}

// The current player's entry is drawn in its own colour, and the mark follows the player chosen.
TEST_F(SelectProfile, TheCurrentPlayersEntryIsMarked)
{
    start({L"Bob", L"alice"}, L"Bob");
    const auto colour = [this](UInt _index)
    {
        auto* entry = dynamic_cast<cTextAnimButton*>(screen->getList()->getItem(_index));
        return entry->getText()->getColor().toARGB();
    };
    ASSERT_EQ(listed(), (std::vector<std::wstring>{L"Bob", L"alice"}));
    EXPECT_EQ(colour(0), 0xFFFFD878u);
    EXPECT_EQ(colour(1), 0xFFFFFFFFu);
    cScrollableSelectProfile::onNameSelect(screen->getList()->getItem(1));
    EXPECT_EQ(colour(0), 0xFFFFFFFFu);
    EXPECT_EQ(colour(1), 0xFFFFD878u);
}
