#include "src/Logo/ShowLogo.h"

#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Control.h"
#include "platform/win/Window.h"
#include "src/main/Application.h"
#include "src/MainMenu/MenuModule.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <memory>

using TestSupport::cEngineHarness;

namespace
{
/// The logo sequence alone, with the application and the menu module it hands over to. Frames are an
/// eighth of a second; each logo fades up in 0.25 s, shows for 1 s and fades down in 0.25 s.
class ShowLogoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::writeGameData(harness);
        TestSupport::allowFramesOf(harness, 0.125f);
        harness.data("Logo/ShowLogo.xml", R"(<ShowLogo Visible="0" Enable="1"><List>
            <Logo Picture="Logo/A.png" FadeUpTime="0.25" ShowTime="1.0" FadeDownTime="0.25"/>
            <Logo Picture="Logo/Missing.png"/>
            <Logo Picture="Logo/B.png" FadeUpTime="0.25" ShowTime="1.0" FadeDownTime="0.25"/>
        </List></ShowLogo>)");
        harness.start();
        application = new cApplication();
        menu = new cMenuModule();
        logo = new cShowLogo();
        logo->show();
    }
    void TearDown() override
    {
        // A sequence that did not reach its end is still a root view: left, it would outlive the harness
        // and its pictures, and the next test's first frame would draw it.
        delete cShowLogo::getInstance();
        delete menu;
        delete application;
    }
    float alpha(int _index) const { return logo->getLogos()[static_cast<std::size_t>(_index)]->getColor().a; }

    cEngineHarness harness{TestSupport::frameOptions(125)};
    cApplication* application = nullptr;
    cMenuModule* menu = nullptr;
    cShowLogo* logo = nullptr;
};

TEST_F(ShowLogoTest, EachLogoFadesUpShowsAndFadesDownThenTheMenuStarts)
{
    ASSERT_EQ(logo->getLogos().size(), 2u); // the missing picture is left out
    EXPECT_EQ(logo->getCurrent(), 0);
    EXPECT_EQ(alpha(0), 0.0f);

    harness.stepFrames(1);
    EXPECT_EQ(alpha(0), 0.5f);
    harness.stepFrames(1);
    EXPECT_EQ(alpha(0), 1.0f);
    EXPECT_EQ(logo->getPhase(), cShowLogo::PHASE_SHOW);
    // Fade-down starts in the first frame whose show time exceeds 1 s: the ninth.
    harness.stepFrames(8);
    EXPECT_EQ(logo->getPhase(), cShowLogo::PHASE_SHOW);
    harness.stepFrames(1);
    EXPECT_EQ(logo->getPhase(), cShowLogo::PHASE_FADE_DOWN);
    EXPECT_EQ(alpha(0), 1.0f);
    harness.stepFrames(1);
    EXPECT_EQ(alpha(0), 0.5f);
    harness.stepFrames(1);
    EXPECT_EQ(logo->getCurrent(), 1);
    EXPECT_FALSE(logo->getLogos()[0]->isVisible());
    EXPECT_TRUE(logo->getLogos()[1]->isVisible());
    EXPECT_EQ(alpha(1), 0.0f);

    harness.stepFrames(13);
    EXPECT_FALSE(Engine::cView::isValid(logo)); // gone at the end of that frame
    EXPECT_TRUE(application->getLoaderFade()->isShown()); // the menu preloads: the loader fades in
}

// Only the first picture is read before the sequence's first frame; the others while the first one shows,
// or at once when a skip reaches them.
TEST_F(ShowLogoTest, ThePicturesAfterTheFirstAreReadWhileItShows)
{
    // The resource manager's keys are lower-cased paths.
    Engine::cResourceManager* resources = Engine::cResourceManager::getInstance();
    EXPECT_TRUE(resources->isLoaded("logo/a.png"));
    EXPECT_FALSE(resources->isLoaded("logo/b.png"));
    harness.stepFrames(2); // the fade-up ends
    EXPECT_FALSE(resources->isLoaded("logo/b.png"));
    harness.stepFrames(1); // the first frame of the show
    EXPECT_TRUE(resources->isLoaded("logo/b.png"));
    EXPECT_FALSE(logo->getLogos()[1]->isVisible());
}

TEST_F(ShowLogoTest, ASkipReadsThePictureItReaches)
{
    logo->switchLogo();
    ASSERT_EQ(logo->getCurrent(), 1);
    EXPECT_TRUE(Engine::cResourceManager::getInstance()->isLoaded("logo/b.png"));
    EXPECT_EQ(logo->getLogos()[1]->FadeUpTime, 0.25f);
    EXPECT_TRUE(logo->getLogos()[1]->isVisible());
    harness.stepFrames(1);
    EXPECT_EQ(alpha(1), 0.5f);
}

// Keys and buttons go through the input devices: a key press raises its own code and 1100, its
// release 1100 again; a left press raises 520 and 1100, its release 1100.
constexpr Engine::UInt SPACE_PRESSED = Engine::CONTROL_KEY_PRESSED + 57, SPACE_RELEASED = 57;

TEST_F(ShowLogoTest, AKeySkipsOnItsPressOnly)
{
    harness.control(SPACE_PRESSED); // skips logo 0
    EXPECT_EQ(logo->getCurrent(), 1);
    EXPECT_EQ(alpha(1), 0.0f);
    EXPECT_FALSE(logo->getLogos()[0]->isVisible());
    harness.control(SPACE_RELEASED); // nothing
    EXPECT_EQ(logo->getCurrent(), 1);

    // A press during the last logo ends the sequence and starts the menu; the view takes no more input.
    harness.control(Engine::CONTROL_MOUSE_PRESSED);
    EXPECT_FALSE(logo->isEnabled());
    EXPECT_TRUE(application->getLoaderFade()->isShown());
    harness.control(Engine::CONTROL_MOUSE_RELEASED);
    harness.control(SPACE_PRESSED);
    harness.stepFrames(1);
    EXPECT_FALSE(Engine::cView::isValid(logo));
}

TEST_F(ShowLogoTest, AClickSkipsOnItsPressAndOnItsRelease)
{
    harness.control(Engine::CONTROL_MOUSE_PRESSED);
    EXPECT_EQ(logo->getCurrent(), 1);
    EXPECT_TRUE(logo->isEnabled());
    harness.control(Engine::CONTROL_MOUSE_RELEASED); // past the last logo
    EXPECT_FALSE(logo->isEnabled());
    EXPECT_TRUE(application->getLoaderFade()->isShown());
}

// A click ends the sequence on an odd count of calls; a second sequence in the same run starts its own
// count and skips on its first key press.
TEST_F(ShowLogoTest, ASecondSequenceSkipsOnItsFirstInput)
{
    harness.control(Engine::CONTROL_MOUSE_PRESSED);
    harness.control(Engine::CONTROL_MOUSE_RELEASED); // past the last logo
    harness.stepFrames(1);
    ASSERT_FALSE(Engine::cView::isValid(logo));
    logo = new cShowLogo();
    logo->show();
    harness.control(SPACE_PRESSED);
    EXPECT_EQ(logo->getCurrent(), 1);
}

TEST_F(ShowLogoTest, TheExitQuestionHoldsTheSequenceAndItsAnswerSkipsNothing)
{
    constexpr Engine::UInt ESCAPE_PRESSED = Engine::CONTROL_KEY_PRESSED + 1, ESCAPE_RELEASED = 1;
    harness.stepFrames(1);
    ASSERT_EQ(alpha(0), 0.5f);

    harness.post(Platform::WM_CLOSE);
    harness.stepFrames(4);
    ASSERT_TRUE(application->isExitPanelOpen());
    EXPECT_EQ(alpha(0), 0.5f); // no fading behind the question
    EXPECT_EQ(logo->getCurrent(), 0);

    // Escape answers "No" and is the whole of its effect: no logo is skipped by its press or release.
    harness.control(ESCAPE_PRESSED);
    harness.control(ESCAPE_RELEASED);
    EXPECT_FALSE(application->isExitPanelOpen());
    EXPECT_EQ(logo->getCurrent(), 0);
    harness.stepFrames(1);
    EXPECT_EQ(alpha(0), 1.0f); // and the sequence goes on where it stood

    // After "No" the sequence takes skips again.
    harness.control(SPACE_PRESSED);
    EXPECT_EQ(logo->getCurrent(), 1);
}

TEST_F(ShowLogoTest, InputWaitsForThePreloadQueueUnlessSkippingItIsAllowed)
{
    logo->getPreload().push_back("Logo/ShowLogo.xml");
    logo->setAllowSkipPreload(false);
    harness.control(SPACE_PRESSED);
    harness.control(SPACE_RELEASED);
    EXPECT_EQ(logo->getCurrent(), 0);
    // The queue is served one resource a frame while the logo shows.
    harness.stepFrames(3);
    EXPECT_TRUE(logo->getPreload().empty());
    // One of a key's press and release skips, whichever way the toggle stands.
    harness.control(SPACE_PRESSED);
    harness.control(SPACE_RELEASED);
    EXPECT_EQ(logo->getCurrent(), 1);
}
} // namespace
