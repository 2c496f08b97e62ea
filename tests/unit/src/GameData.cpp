/*
 * Builds the XML layouts, pictures and sound files a test needs as strings in memory and hands
 * them to the harness under the game's own paths. The layout functions only return text; the write
 * functions pass that text to cEngineHarness::data, so a test can take writeGameData whole and
 * then write single files of its own before the harness starts. gameOptions adds the game's
 * callbacks, and startGame runs frames until the tutorials exist. cSoundEar rests on one rule
 * shared by its two ends: the constructor gives each sound a length from its place in the list,
 * and nameOf turns a buffer's length back into the name.
 */
#include "tests/unit/src/GameData.h"

#include "data/tools/ImageWriters.h"
#include "engine/resources/ResourceManager.h"
#include "engine/files/XML.h"
#include "src/main/Callbacks.h"
#include "src/Tutorial/TipIds.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/Common/BalanceFiles.h"
#include "tests/unit/support/WavFile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport
{
namespace
{
/// A button of the menu layouts at a place, 100 x 40.
std::string buttonAt(const std::string& _tag, int _x, int _y)
{
    // The tag closes itself: buttonAt("PlayButton", 512, 200) gives <PlayButton position="512,200"
    // size="100,40" Visible="1" Enable="1"/>. A button that needs child nodes, such as the
    // captions in UI/YesNoExit.xml, has to be written out by hand.
    return "<" + _tag + " position=\"" + std::to_string(_x) + "," + std::to_string(_y) +
           R"(" size="100,40" Visible="1" Enable="1"/>)";
}

/// The menu's screens and panels, without pictures or fonts.
void writeMenuLayouts(const cEngineHarness& _harness)
{
    // The root starts with Visible 0 while its buttons have Visible 1, so showing the screen needs
    // a change to the root alone. The other menu screens follow the same pattern.
    _harness.data("MainMenu/MainMenu.xml", "<MainMenu Visible=\"0\" Enable=\"1\">" + buttonAt("PlayButton", 512, 200) +
                                               buttonAt("OptionsButton", 512, 260) + buttonAt("AchivButton", 512, 320) +
                                               buttonAt("MoreGamesButton", 512, 380) + buttonAt("InfoButton", 512, 440) +
                                               buttonAt("ExitButton", 512, 560) +
                                               R"(<ProfileText Visible="1" Localized="0"/>)" +
                                               buttonAt("ProfilesButton", 900, 40) + "</MainMenu>");
    // Each slider shares its place and size with a progress bar: SoundVolume with SoundFloat at y
    // 300, MusicVolume with MusicFloat at y 360. Move both of a pair together.
    _harness.data("MainMenu/Options.xml", R"(<Options position="512,384" size="400,300" Visible="0" Enable="1">
        <SoundVolume position="512,300" size="200,20" Min="0" Max="1" Layout="0" Visible="1" Enable="1"/>
        <MusicVolume position="512,360" size="200,20" Min="0" Max="1" Layout="0" Visible="1" Enable="1"/>
        <SoundFloat position="512,300" size="200,20" ProgressMaxValue="1" Visible="1"/>
        <MusicFloat position="512,360" size="200,20" ProgressMaxValue="1" Visible="1"/>
        <FullscreenCheck position="400,420" size="40,40" Visible="1" Enable="1"/>)" +
                                               buttonAt("OkButton", 512, 500) + "</Options>");
    // The version string contains a closing bracket followed by a quote, which would end a plain
    // raw string early, hence the x delimiter on the second literal.
    _harness.data("MainMenu/Credits.xml", R"(<Credits Visible="0" Enable="1">)" + buttonAt("BackButton", 512, 600) +
                                              R"x(<Version Localized="0" String="v%ver% (%ver%)" Visible="1"/></Credits>)x");
    // P1 to P3 appear in both Screenshots and ScreenInfos, so a page added to one list needs its
    // partner in the other. Only P1 carries a link button, which leaves P2 and P3 as the pages
    // without one.
    _harness.data("MainMenu/MoreGames.xml", R"(<MoreGames Visible="0" Enable="1">)" + buttonAt("ReturnButton", 512, 700) +
                                                buttonAt("PrevButton", 100, 340) + buttonAt("NextButton", 924, 340) +
                                                R"(<DragableRoll position="512,340" size="400,300" Visible="1" Enable="1"/>
        <Screenshots><P1 size="380,280" Visible="1" Enable="1"><Button url="https://example.org/one" position="600,400" size="60,30" Visible="1" Enable="1"/></P1>
            <P2 size="380,280" Visible="1" Enable="1"/><P3 size="380,280" Visible="1" Enable="1"/></Screenshots>
        <ScreenInfos><P1 String="one" CaptionString="One"/><P2 String="two" CaptionString="Two"/><P3 String="three" CaptionString="Three"/></ScreenInfos>
        <ScreenInfoPattern Visible="1"/><ScreenCaptionPattern Visible="1"/>
        <RollMap position="512,600" margin="10"><Dot size="20,20" Visible="1" Enable="1"/></RollMap></MoreGames>)");
    _harness.data("MainMenu/Achivements.xml", R"(<Achivements Visible="0" Enable="1">)" + buttonAt("BackButton", 512, 700) +
                                                  R"(<List position="512,380" size="400,300" Delta="10" Visible="1" Enable="1">
            <Mask position="512,380" size="400,300" Visible="1"/><Layout Visible="1" Enable="1"/>
            <VerticalScroll position="720,380" size="10,300" Min="0" Max="100" Layout="1"/></List>
        <AchivementPanel size="360,80" anim_columns="1" anim_rows="2" frames_count="2" Visible="1" Enable="1">
            <AchivIcon size="40,40" Visible="1"/><CaptionText Visible="1"/><InfoText Visible="1"/></AchivementPanel>
        </Achivements>)");
    // The three panels differ only in file name; the root node is YesNo in each, not the name of
    // the file.
    for (const char* panel : {"YesNoContinue", "ProfileCorrupted", "WindowCorrupted"})
        _harness.data(std::string("UI/") + panel + ".xml", R"(<YesNo position="512,384" size="300,200">)" +
                                                               buttonAt("YesButton", 460, 430) +
                                                               buttonAt("NoButton", 564, 430) + "</YesNo>");
    _harness.data("UI/SelectUser.xml", "<SelectUser/>");
    _harness.data("UI/NewUser.xml", R"(<NewUser Visible="0" Enable="1"><NameEdit position="512,400" size="300,40" Visible="1" Enable="1"/>)" +
                                        buttonAt("OkButton", 512, 470) + "</NewUser>");
}

/// A button of the level screen's layouts at a place, 60 x 40.
std::string levelButton(const std::string& _tag, int _x, int _y)
{
    // Same form as buttonAt but 60 wide, so a click position worked out for one kind of button
    // near its side edges does not carry over to the other.
    return "<" + _tag + " position=\"" + std::to_string(_x) + "," + std::to_string(_y) +
           R"(" size="60,40" Visible="1" Enable="1"/>)";
}
} // namespace

// Every achievement gets the same threshold, so a low _value brings them all within reach
// together, while writeGameData passes 100 to keep them out of the way.
void writeAchievementData(const cEngineHarness& _harness, int _value)
{
    std::string achievements = "<Achievements>";
    // The id serves three times: as the opening tag, as the caption and as the closing tag. It
    // must therefore be a legal XML element name and match the game's spelling letter for letter,
    // odd as some of these are.
    for (const char* id : {"ACHIEVE_MATCH_X_ELEMENTS", "ACHIEVE_X_COMBO_MATCH", "ACHIEVE_MATCH_CATHED_ITEM_PER_ONE_MOVE",
                           "ACHIEVE_MAKE_ALL_TOP_ELEMENTS_PER_LEVEL", "ACHIEVE_CRAZY_FROG", "ACHIEVE_USEFULL_BOMB",
                           "ACHIEVE_UNLOCK_X_ELEMENTS", "ACHIEVE_PLAY_X_GOLD_GAMES", "ACHIEVE_UPGRADE_ALL",
                           "ACHIEVE_GET_ALL_ACHIEVES", "ACHIEVE_COMPLETE_GAME"})
        achievements += std::string("<") + id + R"( Icon="Icon.png" Value=")" + std::to_string(_value) +
                        R"("><Caption>)" + id + "</Caption><Text>t</Text></" + id + ">";
    _harness.data("Achivments/Achievements.xml", achievements + "</Achievements>");
    _harness.data("Achivments/AchievementsPopup.xml",
                  R"(<AchievementsPopup position="512,60" size="400,100"><FieldName Visible="1"/><FieldText1 Visible="1"/>
                     <FieldText2 Visible="1"/><FieldIcon size="40,40" Visible="1"/></AchievementsPopup>)");
}

// Returns path and content pairs instead of writing them, so that writeTutorialData and a test
// that collects its files before there is a harness share one source.
std::vector<std::pair<std::string, std::string>> tutorialFiles(const std::string& _tipAttributes)
{
    std::string tips = "<Tutorial ShowDelay=\"3\"><Tips>";
    // The ids come from the game's own list, so a tip added there gets an entry here without a
    // change. _tipAttributes goes into each tag as it stands and must be well-formed attributes,
    // or empty; a bad one breaks the whole file.
    for (const Engine::String& id : tipIds)
        tips += "<" + id + " Text=\"" + id + "\" " + _tipAttributes + "/>";
    // This text starts in the middle of a tag: it holds the root's attributes, the closing bracket
    // and the shared children. Each user puts the root's name directly before it, which is why it
    // begins with a space, and adds the end tag after it.
    const std::string window = R"( position="0,0" size="0,0" ArrowTargetDistance="60">
        <TipTextGround position="512,384" size="200,100" deep="700" Visible="1" Enable="1"/>
        <TipText position="512,370" size="180,60" deep="701" Visible="1"/>
        <OkButton position="512,420" size="100,40" deep="702" Visible="1" Enable="1"/>
        <SelectArrow size="40,20" Visible="1"/>)";
    return {{"Tutorial/Tutorial.xml", tips + "</Tips></Tutorial>"},
            {"Tutorial/SelectArrowTip.xml", "<SelectArrowTip" + window + R"(
        <SelectRectArrows><T size="20,10"/><R size="20,10"/><B size="20,10"/><L size="20,10"/></SelectRectArrows>
        <SelectRect Visible="1"/></SelectArrowTip>)"},
            {"Tutorial/SelectTipShop.xml", "<SelectTipShop" + window + "</SelectTipShop>"}};
}

void writeTutorialData(const cEngineHarness& _harness, const std::string& _tipAttributes)
{
    for (const auto& [name, content] : tutorialFiles(_tipAttributes))
        _harness.data(name, content);
}

// Returns null after recording a failure. The failure does not stop the test, so a caller has to
// check the result before using it.
Engine::iXML* layoutNode(const char* _layout, const std::string& _path)
{
    Engine::iXML* node = Engine::cResourceManager::getInstance()->getXML(_layout);
    std::istringstream names(_path);
    std::string name;
    // The node is tested before the next name is read, so the walk stops at the first missing
    // child. For "A/B" it looks up A below the root and then B below A; an empty path reads no
    // name and gives the root itself. A failed lookup sets the node to null explicitly, so the
    // result does not depend on what get leaves in its output argument.
    while (node && std::getline(names, name, '/'))
        if (!node->get(name, node))
            node = nullptr;
    if (!node)
        ADD_FAILURE() << _layout << " has no " << _path;
    return node;
}

// Files keep their path relative to the data folder, so Game/Board/x under it reaches the harness
// as "Game/Board/x", with forward slashes on every platform. A named folder that does not exist
// makes the directory iterator throw.
void copySampleData(const cEngineHarness& _harness, std::initializer_list<const char*> _folders)
{
    const std::filesystem::path data = std::filesystem::path(SUNSTONES_DATA_DIR);
    for (const char* folder : _folders)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data / folder))
            if (entry.is_regular_file())
            {
                // Binary mode keeps the bytes exact; text mode on Windows would alter line endings
                // and damage pictures.
                std::ifstream file(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                // For an empty file this insertion sets the stream's fail bit, but str() still
                // returns an empty string, so the file is passed on with no content.
                bytes << file.rdbuf();
                // Lexically: the hand-written files are links into the source tree.
                _harness.data(entry.path().lexically_relative(data).generic_string(), bytes.str());
            }
}

// Names count from one for element buttons and pyramids but from zero for stages. With _acts 2 and
// _stagesPerAct 3 the result holds Pyramid1 and Pyramid2, each with S0, S1 and S2; with zero acts
// it holds no pyramid.
std::string shopLayout(unsigned _acts, unsigned _stagesPerAct, const std::string& _extra)
{
    std::string text = R"(<Shop Visible="0" Enable="1" MaxHousesInGroup="5">)";
    text += buttonAt("MenuButton", 60, 40) + buttonAt("ButtonPhoto", 960, 40) + buttonAt("ButtonPhotoPicture", 512, 384) +
            R"(<ControlsLayer Visible="1" Enable="1"/>)";
    text += R"(<StarsText Visible="1" Enable="1" Localized="0"/><ScoresText Visible="1" Enable="1" Localized="0"/>)";
    text += R"(<HousePanel position="512,384" size="300,200" Enable="1">)" + buttonAt("YesButton", 460, 430) +
            buttonAt("NoButton", 564, 430) + "</HousePanel>";
    // Six buttons stand in a row 120 apart, Element1Button at x 100 up to Element6Button at x 700,
    // each with its shadow 50 lower.
    for (int c = 0; c < 6; ++c)
        text += "<Element" + std::to_string(c + 1) + R"(Button position=")" + std::to_string(100 + 120 * c) +
                R"(,300" size="80,80" Visible="1" Enable="1"><BackPictureShadow position=")" +
                std::to_string(100 + 120 * c) + R"(,350" size="60,20"/></Element)" + std::to_string(c + 1) + "Button>";
    // All pyramids share one position, so their places cannot tell acts apart; only the names do.
    for (unsigned a = 0; a < _acts; ++a)
    {
        text += "<Pyramid" + std::to_string(a + 1) + R"( position="512,200" size="200,200" Visible="1"><Stages>)";
        // Stages are spaced 40 apart vertically: S0 at y 0, S1 at 40, S2 at 80. At a height of 30
        // they do not overlap.
        for (unsigned s = 0; s < _stagesPerAct; ++s)
            text += "<S" + std::to_string(s) + R"( position="0,)" + std::to_string(40 * s) +
                    R"(" size="100,30" Visible="1" Enable="1"><BuildAnimation From="20" Gravity="400" StartSpeed="0" EarthLevel="0"/></S)" +
                    std::to_string(s) + ">";
        text += "</Stages></Pyramid" + std::to_string(a + 1) + ">";
    }
    // _extra comes last inside the root, after the generated nodes, and must be complete elements.
    return text + _extra + "</Shop>";
}

// Makes six colours of three levels, all named from zero, so the text holds 18 level nodes that
// differ only in name and button position.
std::string scrollLayout(unsigned _sockets, unsigned _maxUpgrade, const std::string& _levelExtra)
{
    std::string text = R"(<Scroll position="512,384" size="600,400" deep="300" Visible="0" Enable="1">)";
    text += buttonAt("BuyButton", 512, 520) + buttonAt("BackButton", 700, 520) +
            R"(<LeftScroll position="300,384" size="40,400"/><RightScroll position="720,384" size="40,400"/><Upgrades>)";
    // The socket list is the same for every level, so it is built once and then pasted into each
    // level's button.
    std::string sockets = "<Sockets>";
    for (unsigned i = 0; i < _sockets; ++i)
        sockets += "<S" + std::to_string(i) + R"( size="10,10" position="512,384"/>)";
    sockets += "</Sockets>";
    for (int c = 0; c < 6; ++c)
    {
        text += "<Color" + std::to_string(c) + R"(><Medal position="512,200" size="120,120"/>)";
        for (int l = 0; l < 3; ++l)
        {
            text += "<Level" + std::to_string(l) + R"( MaxUpgrade=")" + std::to_string(_maxUpgrade) +
                    R"("><Button position=")" + std::to_string(400 + 100 * l) + R"(,300" size="80,80">)" + sockets +
                    "</Button>" + _levelExtra;
            // The bound is inclusive because step 0 is a node too: _maxUpgrade 2 gives Upgrade0,
            // Upgrade1 and Upgrade2, and _maxUpgrade 0 still gives Upgrade0.
            for (unsigned u = 0; u <= _maxUpgrade; ++u)
                text += "<Upgrade" + std::to_string(u) + "><Caption>C" + std::to_string(u) + "</Caption></Upgrade" +
                        std::to_string(u) + ">";
            text += "</Level" + std::to_string(l) + ">";
        }
        text += "</Color" + std::to_string(c) + ">";
    }
    return text + "</Upgrades></Scroll>";
}

// _groupContent is pasted unchanged into both groups, so a test that needs the groups to differ
// has to write its own layout.
std::string enemyLayout(const std::string& _groupContent)
{
    return R"(<Enemy position="800,500" size="100,100" Visible="1" Enable="1"><Group0>)" + _groupContent +
           "</Group0><Group1>" + _groupContent + "</Group1></Enemy>";
}

void writeShopLayouts(const cEngineHarness& _harness, unsigned _acts, unsigned _stagesPerAct)
{
    _harness.data("Shop/HeartsButton.xml", buttonAt("HeartsButton", 512, 680));
    _harness.data("Shop/Shop.xml", shopLayout(_acts, _stagesPerAct));
    _harness.data("Shop/Scroll.xml", scrollLayout(1, 0));
    // The three literals join into one argument. Only Animation2 carries AutoIdle, and none of the
    // three loops.
    _harness.data("Shop/Enemy.xml", enemyLayout(R"(<Animation0 anim_length="0.5" anim_loop="0"/>)"
                                                R"(<Animation1 anim_length="0.5" anim_loop="0"/>)"
                                                R"(<Animation2 AutoIdle="1" anim_length="0.5" anim_loop="0"/>)"));
    for (const char* panel : {"UnlockUpgradePanel", "UnlockElementPanel"})
        _harness.data(std::string("Shop/") + panel + ".xml", R"(<YesNo position="512,384" size="300,200">)" +
                                                                 buttonAt("YesButton", 460, 430) +
                                                                 buttonAt("NoButton", 564, 430) + "</YesNo>");
}

std::string smallPicture()
{
    // Sixteen pixels of four bytes make 64 bytes; 0xFF in each channel is opaque white.
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 0xFF);
    const std::vector<std::uint8_t> png = ImageWriters::encodePng(pixels.data(), 4, 4, ImageWriters::ePixelOrder::RGBA);
    // The string is used as a byte container. Building it from the iterator pair keeps the zero
    // bytes every PNG holds, where a plain character pointer would cut it at the first one.
    return std::string(png.begin(), png.end());
}

cEngineHarness::sOptions frameOptions(Engine::UInt _frameMs)
{
    cEngineHarness::sOptions options;
    options.frame_ms = _frameMs;
    return options;
}

// Starts from frameOptions and adds the three callbacks, so any further default set there reaches
// both kinds of harness.
cEngineHarness::sOptions gameOptions(Engine::UInt _frameMs)
{
    cEngineHarness::sOptions options = frameOptions(_frameMs);
    options.init_callback = &initializeAll;
    options.release_callback = &releaseAll;
    options.display_lost_callback = &keepOnDisplayLoss;
    return options;
}

void writeGameData(const cEngineHarness& _harness)
{
    _harness.data("Application.xml", "<Application><LoaderScreen/></Application>");
    _harness.data("Preloader.xml", R"(<Preloader Visible="0" LidRadius="20"/>)");
    _harness.data("Balance.xml", TestSupport::minimalBalance());
    _harness.data("Sounds/GameSounds.xml", "<GameSounds><MainTheme>Sounds/Theme.wav</MainTheme></GameSounds>");
    _harness.data("Effects/Effects.xml", R"(<Effects><Spark Visible="1" Enable="1"/></Effects>)");
    // Both pictures are named by ShowLogo.xml below, so renaming one means changing both places.
    _harness.data("Logo/A.png", smallPicture());
    _harness.data("Logo/B.png", smallPicture());
    // The times of one logo add up to 1.4 seconds, 2.8 for the two. Tests that need exact alpha
    // values per frame write their own sequence over this one.
    _harness.data("Logo/ShowLogo.xml", R"(<ShowLogo Visible="0" Enable="1"><List>
        <Logo Picture="Logo/A.png" FadeUpTime="0.2" ShowTime="1.0" FadeDownTime="0.2"/>
        <Logo Picture="Logo/B.png" FadeUpTime="0.2" ShowTime="1.0" FadeDownTime="0.2"/>
    </List></ShowLogo>)");
    _harness.data("Modules/LogoModule.xml", R"(<LogoModule NeedPreload="0"/>)");
    // The exit question, without pictures or fonts.
    _harness.data("UI/YesNoExit.xml", R"(<YesNo position="512,384" size="300,200">
        <Text position="512,360" size="280,100" String="Quit?"/>
        <YesButton position="460,430" size="100,40" Visible="1" Enable="1"><Text String="Yes" Visible="1" Enable="1"/></YesButton>
        <NoButton position="564,430" size="100,40" Visible="1" Enable="1"><Text String="No" Visible="1" Enable="1"/></NoButton>
    </YesNo>)");
    writeMenuLayouts(_harness);
    writeAchievementData(_harness, 100);
    writeTutorialData(_harness);
    // The comics' layout with no comic in it: a comic to play ends at once.
    _harness.data("Comics/Comics.xml", "<Comics/>");
    // One act with one stage: the shop holds Pyramid1 with S0 alone.
    writeShopLayouts(_harness, 1, 1);
    // This step copies from the real data folder, so the whole function depends on that folder
    // being present and throws without it.
    writeLevelLayouts(_harness);
    for (const char* name : {"MenuModule", "ShopModule", "GameModule", "ComicsModule"})
        _harness.data(std::string("Modules/") + name + ".xml",
                      std::string("<") + name + R"( NeedPreload="1" ShowPreload="1"/>)");
}

// Relies on options that run the game's callbacks, as gameOptions does, and on data already
// written, since the harness starts here.
void startGame(cEngineHarness& _harness)
{
    _harness.start();
    // The instance is tested before each step, so the loop stops right after the frame that made
    // it, and frames counted by a test begin there. An instance that already exists means no step
    // at all.
    for (int frame = 0; frame < 100 && !cTutorials::getInstance(); ++frame)
        _harness.stepFrames(1);
    // An exception ends the test from inside a helper; a fatal gtest assertion here would only
    // leave this function and let the test run on without managers.
    if (!cTutorials::getInstance())
        throw std::logic_error("the game's managers were not made within a hundred frames");
}

// Mixes real and made data: the board's files are copied from the game, the layouts around it are
// written here.
void writeLevelLayouts(const cEngineHarness& _harness)
{
    copySampleData(_harness, {"Game/Board"});
    // StartLevelCounter in Game.xml names this picture, the one picture file this function makes
    // itself.
    _harness.data("Game/counter.png", smallPicture());
    std::string backs;
    // Makes Back1 to Back4, each with the same three layers: one for always, one to hide and one
    // to disable during play.
    for (int i = 1; i <= 4; ++i)
        backs += "<Back" + std::to_string(i) + "><Always Visible=\"1\"/><HideOnPlay Visible=\"1\"/>"
                 "<DisableOnPlay Visible=\"1\" Enable=\"1\"/></Back" + std::to_string(i) + ">";
    // The layout is joined from raw strings and levelButton calls, so each literal must close the
    // elements it opens, except for the root, which the last piece ends.
    _harness.data("Game/Game.xml", "<Game Visible=\"1\" Enable=\"1\" AbsoluteEnable=\"1\">" + backs +
                                      R"(<ScoreText position="100,40" Visible="1" Enable="1"/><CrystalsText position="100,80" Visible="1"/>
        <ProgressBar Visible="1" Enable="1"><Progress position="60,400" size="40,400" Visible="1"/>
            <SocketProto position="60,400" size="30,30"><Crystal size="20,20" Visible="1" Enable="1"/></SocketProto>
            <AimText position="60,190" Visible="1"/><ProgressText position="100,600" Visible="1"/></ProgressBar>
        <TimeBar position="900,100" size="150,150" Visible="1" Enable="1"><GoldBar Visible="1"/><SilverBar Visible="1"/>
            <BronzeBar Visible="1"/><TimeText Visible="1"/></TimeBar>)" +
                                      levelButton("MenuBtn", 900, 220) +
                                      R"(<StartLevelCounter position="512,384" size="200,200" Picture="Game/counter.png" anim_rows="3" frames_count="3" Visible="1" Enable="1" TimePerNumber="0.5"/>
        <FinishLevelPanel position="512,384" size="400,400" Visible="1" Enable="1" TimeSpeed="100" ScoresSpeed="10000" ScoresTime="0">
            <Sun1 position="400,300" size="50,50" Visible="1"/><Sun2 position="512,300" size="50,50" Visible="1"/>
            <Sun3 position="624,300" size="50,50" Visible="1"/><ScoresText Visible="1" Enable="1"/><StarsText Visible="1" Enable="1"/></FinishLevelPanel>)" +
                                      levelButton("BuyStepsButton", 900, 300) + "</Game>");
    // The offer is 5 steps for 30 stars, and the caption takes both numbers through its %e and %d
    // marks. A test that checks the text or the price depends on these attributes.
    _harness.data("Game/BuyStepsPanel.xml", R"(<BuyStepsPanel position="512,384" size="300,200" Cost="30" StepsCount="5" EffectMoveSpeed="1000">)" +
                                               levelButton("BackButton", 450, 440) + levelButton("YesButton", 570, 440) +
                                               R"(<CaptionText String="Buy %e steps for %d stars" Visible="1"/>
        <CountText String="You have %d stars, %d!" StringOne="You have %d star" Visible="1"/></BuyStepsPanel>)");
    _harness.data("Game/GameMenu.xml", R"(<GameMenu position="512,384" size="300,300" CloseByEscape="1" Enable="1">)" +
                                          levelButton("ResumeButton", 512, 300) + levelButton("OptionsButton", 512, 384) +
                                          levelButton("ExitButton", 512, 468) + "</GameMenu>");
    // The folder is spelled Ui here but UI for the menu's panels, so the two paths differ in case.
    _harness.data("Ui/YesNoReturn.xml", R"(<YesNo position="512,384" size="300,200">)" + levelButton("YesButton", 460, 430) +
                                           levelButton("NoButton", 564, 430) + "</YesNo>");
    // Separate from MainMenu/Options.xml: this one holds just the OK button, without sliders or a
    // fullscreen box.
    _harness.data("Game/Options.xml", R"(<Options position="512,384" size="400,300" Visible="0" Enable="1">)" +
                                         levelButton("OkButton", 512, 500) + "</Options>");
    // The two offers differ in both Packs and Price, 5 for 10 and 20 for 150, so either number
    // shows which one was taken.
    _harness.data("Game/BuyTimeDialog.xml", R"(<BuyTimeDialog position="512,384" size="400,400" EffectMoveSpeed="1000">)" +
                                               levelButton("BackButton", 512, 560) +
                                               R"(<List position="512,384" size="300,300" Visible="1" Enable="1"/>
        <CoinsText Visible="1"/><BuyButtons><Small Packs="5" Price="10" size="200,40" Visible="1" Enable="1"/>
            <Big Packs="20" Price="150" size="200,40" Visible="1" Enable="1"/></BuyButtons></BuyTimeDialog>)");
}

// The limit is written as a rate, the inverse of the frame length: 0.125 gives MinFps 8.000000.
// _seconds must be above zero. The file replaces the constants as a whole, so the title, folder
// and graphics settings are repeated here, and the logo tests write it before the harness starts.
void allowFramesOf(const cEngineHarness& _harness, Engine::Float _seconds)
{
    _harness.data("sys/constants.xml", R"(<constants>
        <game window_title="Sunstones" app_directory="Sunstones"/>
        <graphics ShowSysCursor="1" only_windowed="0" back_color="FF1E2A48"/>
        <Time MinFps=")" + std::to_string(1.0f / _seconds) + R"(" MaxFps="60"/></constants>)");
}

// The place of a name in the list decides its file's length, so names must be distinct and valid
// as XML tags. The body reads m_names because _names has been moved from by then.
cSoundEar::cSoundEar(const cEngineHarness& _harness, std::vector<std::string> _names, const std::string& _settings)
    : m_names(std::move(_names))
{
    std::string catalogue = "<GameSounds>" + _settings;
    for (std::size_t i = 0; i < m_names.size(); ++i)
    {
        catalogue += "<" + m_names[i] + ">Sounds/" + m_names[i] + ".wav</" + m_names[i] + ">";
        // The n-th sound gets 2n bytes: for {"StartLevel", "BreakCrystal"} the files hold 2 and 4
        // bytes. No two are equally long, which is what lets nameOf tell them apart.
        _harness.data("Sounds/" + m_names[i] + ".wav",
                      makeWav(sWavLayout().setData(static_cast<std::uint32_t>(2 * (i + 1)))));
    }
    _harness.data("Sounds/GameSounds.xml", catalogue + "</GameSounds>");
}

// Each voice keeps a growing list of the buffers it played, and m_reported remembers how much of
// each list was told. With no device the result is empty and nothing is marked as told.
std::vector<std::string> cSoundEar::heard()
{
    std::vector<std::string> names;
    const cFakeSoundDevice* device = cFakeSoundDevice::last();
    if (!device)
        return names;
    const auto& sources = device->sources();
    // The mixer may have opened more voices since the last call; new ones start at zero, so their
    // first plays are told, while the counts of the older ones stay.
    m_reported.resize(sources.size(), 0);
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        const auto& played = sources[i]->played;
        // Only the untold tail is read: with three plays listed and one already told, entries 1
        // and 2 are added. A sound played twice appears twice.
        for (std::size_t k = m_reported[i]; k < played.size(); ++k)
            names.push_back(nameOf(played[k]));
        m_reported[i] = played.size();
        // A heard sound has run out, as the short files of a real device would: its voice goes back to
        // the mixer's pool. A looping one sounds on.
        if (!sources[i]->looping && sources[i]->state == cFakeSoundDevice::eState::Playing)
            cFakeSoundDevice::finish(*sources[i]);
    }
    // Sorting makes the result independent of which voice took which sound, at the price of the
    // order in time, which callers cannot read from it.
    std::sort(names.begin(), names.end());
    return names;
}

// Looks only at the current state and changes nothing, so it can be called repeatedly. Called
// right after heard(), it finds just the looping sounds, because heard() has finished the others.
std::vector<std::string> cSoundEar::sounding() const
{
    std::vector<std::string> names;
    if (const cFakeSoundDevice* device = cFakeSoundDevice::last())
        for (const auto& source : device->sources())
            if (source->state == cFakeSoundDevice::eState::Playing)
                names.push_back(nameOf(source->buffer));
    std::sort(names.begin(), names.end());
    return names;
}

// Reverses the constructor's rule: 4 bytes are two samples, and 4 / 2 - 1 gives index 1, the
// second name. A null or empty buffer takes the list's size as its index, which no name has.
std::string cSoundEar::nameOf(const cFakeSoundDevice::sBuffer* _buffer) const
{
    // 16-bit samples: the n-th sound of the catalogue has n samples.
    const std::size_t index = _buffer && !_buffer->data.empty() ? _buffer->data.size() / 2 - 1 : m_names.size();
    // A length that fits no name gives "?", so a foreign sound still shows up in a test's list:
    // with two names, a 10-byte buffer has index 4.
    return index < m_names.size() ? m_names[index] : "?";
}
} // namespace TestSupport
