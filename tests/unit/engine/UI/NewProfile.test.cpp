#include "engine/UI/NewProfile.h"

#include "engine/files/Profile.h"
#include "engine/files/Resource.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/TextBox.h"
#include "engine/UI/Letter.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/YesNo.h"
#include "tests/unit/engine/UI/TextFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

using namespace Engine;

namespace
{
const char* const NEW_USER = "<NewUser StringBlank='Blank' StringLetter='Letter' StringLong='Long'>"
                             "<Message position='400,400' Font='fonts/ascii.fnt' Texture='fonts/ascii.png'/><Texts><Prompt position='400,250' Font='fonts/ascii.fnt' "
                             "Texture='fonts/ascii.png' String='Name:'/></Texts>"
                             "<NameEdit position='400,300' Font='fonts/ascii.fnt' Texture='fonts/ascii.png' "
                             "MaxLength='200' Visible='1' Enable='1'/>"
                             "<OkButton position='400,360' size='120,40' Visible='1' Enable='0'/></NewUser>";
int s_userOk = 0;
} // namespace

class NewProfileTest : public TextFixture
{
protected:
    void SetUp() override
    {
        s_userOk = 0;
        m_files.push_back({"UI/NewUser.xml", NEW_USER});
        start("", "profiles='profiles'");
        m_dialog = new cNewProfile();
        m_dialog->m_userOkCallback = [] { ++s_userOk; };
        m_dialog->show();
        m_dialog->enable();
    }
    void TearDown() override
    {
        if (cView::isValid(m_dialog))
            delete m_dialog;
        delete cProfile::getInstance();
    }

    void type(const WString& _keys)
    {
        for (wchar_t key : _keys)
        {
            cTextBox::onChar(key, m_dialog->getNameEdit());
            m_dialog->getNameEdit()->getWidth(); // a frame's layout between keys
        }
    }

    std::vector<WString> profileNames() const
    {
        NAME_LIST names;
        if (cProfile* profile = cProfile::getInstance())
            profile->getNames(names);
        return {names.begin(), names.end()};
    }

    cNewProfile* m_dialog = nullptr;
};

TEST_F(NewProfileTest, TheFilterAndTheNameKeepTheOkButtonInStep)
{
    EXPECT_EQ(m_dialog->getLayers().size(), 1u); // the prompt
    EXPECT_FALSE(m_dialog->getOkButton()->isEnabled());
    type(L".,@_");
    EXPECT_TRUE(cNewProfile::isNameEmpty());
    EXPECT_FALSE(m_dialog->getOkButton()->isEnabled());
    type(L"Jo 2-b");
    EXPECT_EQ(cNewProfile::getName(), L"Jo2-b"); // the test font draws no space: refused
    EXPECT_TRUE(m_dialog->getOkButton()->isEnabled());
    type(L"\b\b\b\b\b\b");
    EXPECT_FALSE(m_dialog->getOkButton()->isEnabled());
    type(L"K");
    EXPECT_TRUE(m_dialog->getOkButton()->isEnabled());

    // Control characters too: the profile list could not hold them.
    for (wchar_t refused :
         {wchar_t(0x2116), wchar_t(0xA9), wchar_t(0x94), L'~', wchar_t(0x01), wchar_t(0x1F), wchar_t(0x7F)})
        EXPECT_FALSE(cNewProfile::OnConfirmChar(&refused)) << int(refused);
    for (wchar_t accepted : {L'\b', L'z', L'7', L'-'})
        EXPECT_TRUE(cNewProfile::OnConfirmChar(&accepted)) << int(accepted);
    wchar_t undrawable = 0xE9; // the test font has '!' to '~' only
    EXPECT_FALSE(cNewProfile::OnConfirmChar(&undrawable));

    EXPECT_THROW(cNewProfile second, const char*);
}

TEST_F(NewProfileTest, ConfirmingOpensTheProfileOfTheNameOnce)
{
    m_harness->control(28);
    m_dialog->getOkButton()->getOnClick()(m_dialog->getOkButton());
    EXPECT_EQ(s_userOk, 0); // an empty name confirms nothing
    EXPECT_EQ(cProfile::getInstance(), nullptr);

    type(L"Ann");
    m_harness->control(28); // Enter
    EXPECT_EQ(s_userOk, 1);
    ASSERT_NE(cProfile::getInstance(), nullptr);
    EXPECT_EQ(profileNames(), (std::vector<WString>{L"Ann"}));
    EXPECT_EQ(m_dialog->getFadeState(), cView::eFade::Discarding);
    m_harness->control(28); // the dialog went out of the frame's keys
    EXPECT_EQ(s_userOk, 1);

    // The same name again reopens that profile: still one entry.
    delete m_dialog;
    m_dialog = new cNewProfile();
    m_dialog->m_userOkCallback = [] { ++s_userOk; };
    m_dialog->show();
    m_dialog->enable();
    type(L"Ann");
    m_dialog->getOkButton()->getOnClick()(m_dialog->getOkButton());
    EXPECT_EQ(s_userOk, 2);
    EXPECT_EQ(profileNames(), (std::vector<WString>{L"Ann"}));
}

namespace
{
/// The sample data's name question with its fonts and art, and _more files of it.
void copySampleFiles(const TestSupport::cEngineHarness& _harness, std::initializer_list<const char*> _more = {})
{
    std::vector<const char*> files{"sys/constants.xml", "fonts/main.fnt",   "fonts/main.png",
                                   "fonts/title.fnt",   "fonts/title.png",  "UI/NewUser.xml",
                                   "UI/Art/panel.png",  "UI/Art/field.png", "UI/Art/button.png"};
    files.insert(files.end(), _more.begin(), _more.end());
    for (const char* file : files)
    {
        std::ifstream in(std::filesystem::path(SUNSTONES_DATA_DIR) / file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        _harness.data(file, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}
} // namespace

// The first start's name question keeps the rules of the players list: the spaces at a name's ends go, a
// blank name is refused with a word, and so is a letter the field cannot take.
TEST_F(NewProfileTest, ANameLosesItsEndSpacesAndABlankOrUndrawableOneSaysWhy)
{
    const auto message = [this] { return m_dialog->getMessages().getLine()->getText(); };
    m_dialog->getNameEdit()->setText(L"  ");
    cNewProfile::onNameChanged(m_dialog->getNameEdit());
    EXPECT_FALSE(m_dialog->getOkButton()->isEnabled());
    EXPECT_EQ(message(), L"Blank");
    m_harness->control(28);
    EXPECT_EQ(s_userOk, 0);
    EXPECT_EQ(cProfile::getInstance(), nullptr);

    m_dialog->getNameEdit()->setText(L"");
    type(L"Ann");
    EXPECT_EQ(message(), L"");
    type(std::wstring(1, wchar_t(0x141)));
    EXPECT_EQ(message(), L"Letter");
    EXPECT_EQ(m_dialog->getNameEdit()->getText(), L"Ann");
    m_dialog->getNameEdit()->setText(L" Ann ");
    m_harness->control(28);
    EXPECT_EQ(s_userOk, 1);
    EXPECT_EQ(profileNames(), (std::vector<WString>{L"Ann"}));
}

// The sample data's own dialog layouts, with its fonts and art.
TEST(SampleDialogs, TheLayoutsLoadWithTheirTextsAndButtons)
{
    TestSupport::cEngineHarness harness;
    copySampleFiles(harness, {"UI/YesNo.xml", "UI/YesNoExit.xml"});
    harness.start();
    for (const char* layout : {"UI/YesNo.xml", "UI/YesNoExit.xml"})
    {
        cYesNo panel(nullptr, layout);
        ASSERT_EQ(panel.getMessage()->getLines().size(), 1u) << layout;
        EXPECT_GT(panel.getMessage()->getLines()[0]->getWidth(), 100.0f) << layout;
        EXPECT_EQ(panel.getYesButton()->getText()->getText(), L"Yes");
        EXPECT_EQ(panel.getNoButton()->getText()->getText(), L"No");
    }
    cNewProfile dialog;
    EXPECT_EQ(dialog.getLayers().size(), 4u); // the panel, the name's field, the title and the prompt
    EXPECT_NE(dialog.getNameEdit()->getCaret(), nullptr);
    EXPECT_FALSE(dialog.getOkButton()->isEnabled());
}

// What a new player sees first: the name question opened as the menu opens it shows its field and the
// caret in it before any key.
TEST(SampleDialogs, TheNameQuestionShowsItsFieldAndCaretOnItsFirstFrame)
{
    TestSupport::cEngineHarness harness;
    copySampleFiles(harness);
    harness.start();
    auto* dialog = new cNewProfile();
    dialog->hide();
    dialog->showTransparently();
    dialog->enable();
    harness.stepFrames(1);

    const cTextBox* edit = dialog->getNameEdit();
    const cLetter* caret = edit->getCaret();
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->isShown());
    EXPECT_TRUE(caret->isInDrawList());
    EXPECT_GT(caret->getSize().x, 0.0f);
    // Empty and centred: the caret stands at the field's centre, on its line.
    EXPECT_NEAR(caret->getPosition().x, edit->getPosition().x, caret->getSize().x);
    EXPECT_FLOAT_EQ(caret->getPosition().y, edit->getPosition().y);

    // The field: a picture of the dialog under the name, on its line, wider than the widest name it takes.
    const cControl* field = nullptr;
    for (cView* layer : dialog->getLayers())
    {
        const auto* picture = dynamic_cast<const cControl*>(layer);
        if (picture && picture->getFirstPicture() && picture->getFirstPicture()->getName() == "ui/art/field.png")
            field = picture;
    }
    ASSERT_NE(field, nullptr) << "no field under the name";
    EXPECT_TRUE(field->isInDrawList());
    EXPECT_LT(field->getDeep(), edit->getDeep());
    EXPECT_LT(std::fabs(field->getPosition().y - edit->getPosition().y), field->getSize().y / 2.0f);
    EXPECT_GT(field->getSize().x, edit->getMaxLength());
    delete dialog;
}

// The widest name the sample name fields take stands inside an entry of the players list, clear of its
// rounded ends, so the list never shows a name running out of its button.
TEST(SampleDialogs, TheWidestNameFitsAnEntryOfThePlayersList)
{
    TestSupport::cEngineHarness harness;
    copySampleFiles(harness, {"UI/SelectUser.xml"});
    harness.start();
    iXML* players = cResourceManager::getInstance()->getXML("UI/SelectUser.xml");
    iXML* pattern = nullptr;
    iXML* field = nullptr;
    ASSERT_TRUE(players && players->get("UserNamePattern", pattern) && players->get("NameEdit", field));
    cTextAnimButton entry;
    entry.loadXML(pattern);
    for (iXML* layout : {static_cast<iXML*>(nullptr), field})
    {
        SCOPED_TRACE(layout ? "the players list's field" : "the name question's field");
        cNewProfile dialog;
        if (layout)
            dialog.getNameEdit()->loadXML(layout);
        for (int i = 0; i < 100; ++i)
        {
            cTextBox::onChar(L'W', dialog.getNameEdit());
            dialog.getNameEdit()->getWidth();
        }
        const WString name = dialog.getNameEdit()->getText();
        ASSERT_GT(name.size(), 5u);
        EXPECT_LT(name.size(), 100u);
        entry.setText(name);
        EXPECT_LE(entry.getText()->getWidth(), entry.getSize().x - 24.0f) << name.size() << " letters";
    }
}
