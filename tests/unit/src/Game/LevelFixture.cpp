/*
 * Builds the XML data for a small one-act level and runs the level controller on it in the test
 * engine. The constructor only writes data files; start() brings up the engine and then the
 * objects that read them, and ends in newLevel(), which builds the view tree. The save helpers
 * work on one file from two sides, writing through the engine's file manager and reading straight
 * from disk.
 */
#include "tests/unit/src/Game/LevelFixture.h"

#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/UI/View.h"
#include "tests/unit/src/GameData.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace TestSupport
{
// _time is pasted in as the attributes of T0, so it must be attribute text such as start="30".
// Tests also swap exact pieces of this string, for instance winScores="1000" crystals="2"; if that
// text changes, their find() fails and replace() throws.
std::string levelBalance(const std::string& _time)
{
    return "<Balance><TimePack/><DefaultItem/><Hearts/><Acts count=\"1\">"
           "<Act0 minDifficulty=\"0\" rangeDifficulty=\"2\"><Stages count=\"1\">"
           "<Stage0 needStars=\"100\" winScores=\"1000\" crystals=\"2\"/></Stages>"
           "<LevelStars normal=\"1\" bronze=\"10\" silver=\"20\" gold=\"30\" bronzeBonus=\"4\" silverBonus=\"6\" goldBonus=\"8\"/>"
           "<LevelScores normalBonus=\"5\" bronzeBonus=\"100\" silverBonus=\"200\" goldBonus=\"300\"/>"
           "<Time><T0 difficulty=\"0\" " +
           _time +
           "/></Time>"
           "<ItemScores><Crystal>50</Crystal><ForceCrystalWeight>0.5</ForceCrystalWeight>"
           "<FreeMultiplier>1</FreeMultiplier><BlockedMultiplier>2</BlockedMultiplier>"
           "<Match><Level0>10</Level0><Level1/><Level2/></Match>"
           "<Blockers><Free>1</Free><Locked>2</Locked><Binded1>3</Binded1><Binded2>4</Binded2><Blocked>5</Blocked></Blockers>"
           "<LongMatch min=\"4\" max=\"4\"><Length4>2</Length4></LongMatch>"
           "<ComboMatch/></ItemScores><MatchLength/></Act0></Acts>"
           "<Upgrades>" +
           [] {
               std::string text;
               // Six colours by three levels give 18 Upgrade0 elements, the first being
               // <Color0><Level0><Upgrade0/></Level0>.
               for (int colour = 0; colour < 6; ++colour)
               {
                   text += "<Color" + std::to_string(colour) + ">";
                   for (int level = 0; level < 3; ++level)
                       text += "<Level" + std::to_string(level) + "><Upgrade0/></Level" + std::to_string(level) + ">";
                   text += "</Color" + std::to_string(colour) + ">";
               }
               return text;
           }() +
           "</Upgrades></Balance>";
}

cEngineHarness::sOptions cLevelFixture::frameOptions100(bool _withSound)
{
    cEngineHarness::sOptions options = frameOptions(100);
    options.sound = _withSound;
    return options;
}

// harness is declared before m_withSound and so is built first, which is why it takes the
// parameter and not the member.
cLevelFixture::cLevelFixture(bool _withSound) : harness(frameOptions100(_withSound)), m_withSound(_withSound)
{
    harness.data("sys/constants.xml", R"(<constants>
        <game window_title="Sunstones" app_directory="Sunstones" profiles="profiles"/>
        <graphics ShowSysCursor="1" only_windowed="0" back_color="FF1E2A48"/>
        <Time MinFps="5" MaxFps="60"/></constants>)");
    harness.data("Balance.xml", levelBalance());
    writeLevelLayouts(harness);
    harness.data("Shop/HeartsButton.xml", R"(<HeartsButton position="512,600" size="100,50" Visible="1" Enable="1"/>)");
}

cLevelFixture::~cLevelFixture()
{
    // root is a raw pointer, so it is deleted by hand, while the player and balance still exist.
    // The validity check covers a view that is already gone.
    if (Engine::cView* view = root; view && Engine::cView::isValid(view))
        delete view;
    m_player.reset();
    m_balance.reset();
    m_sounds.reset();
}

void cLevelFixture::start()
{
    harness.start();
    // The level's views take their sounds from the catalogue as they load.
    if (m_withSound)
        m_sounds = std::make_unique<cGameSounds>();
    m_balance = std::make_unique<cBalance>();
    m_player = std::make_unique<cPlayer>(L"Ann");
    m_player->setStars(100);
    newLevel();
}

void cLevelFixture::newLevel()
{
    // start() sets m_player before it calls back here, so the two functions call each other only
    // once.
    if (!m_player)
    {
        start();
        return;
    }
    if (root && Engine::cView::isValid(root))
        delete root;
    root = new Engine::cView();
    root->show();
    root->enable();
    root->absoluteEnable(); // as the module is: the board's slides run in the absolute pass
    game = new cGame(root);
}

std::string cLevelFixture::savePath() const
{
    // The folder name must match app_directory in sys/constants.xml.
    return (harness.userHome() / "Sunstones" / cGame::getSaveFileName()).string();
}

void cLevelFixture::writeSave(const std::string& _bytes)
{
    // A failed ASSERT leaves only this function; the calling test runs on.
    std::unique_ptr<Engine::iFile> file = Engine::cFileManager::getInstance()->create(cGame::getSaveFileName(), true);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->write(_bytes.data(), _bytes.size()), _bytes.size());
}

std::string cLevelFixture::readSave() const
{
    // A missing file yields an empty string, the same as an empty file.
    std::ifstream in(savePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace TestSupport
