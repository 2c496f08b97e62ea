/*
 * Assembles a board for the tests in steps that build on each other: data files first, then the
 * harness start, the effects, the balance and player, and last a shown holder view. The board
 * itself waits for build(), so a test can still change the fake level beforehand. Once something
 * has started filling the board, settle() steps frames until it is full, still and not busy.
 * Teardown takes the parts down in reverse.
 */
#include "tests/unit/src/Game/Board/BoardScene.h"

#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Items/Item.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace BoardScene
{
namespace
{
// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

std::string sampleFile(const std::string& _name)
{
    return readFile(std::filesystem::path(SUNSTONES_DATA_DIR) / _name);
}

sScene::sScene(const std::string& _boardXml, Engine::UInt _colours, Engine::UInt _levels,
               std::initializer_list<const char*> _folders)
{
    const std::filesystem::path data(SUNSTONES_DATA_DIR);
    TestSupport::copySampleData(harness, {"Game", "art", "Effects", "Particles", "fonts"});
    TestSupport::copySampleData(harness, _folders);
    // An item file the sample data does not hold yet stands in as a plain disc of its kind.
    for (Engine::UInt c = 0; c < cBoard::COLOURS; ++c)
        for (Engine::UInt l = 0; l < cBoard::LEVELS; ++l)
        {
            // Colour 2 at level 1 gives item21.xml.
            const std::string name = "Game/Board/Items/item" + std::to_string(c) + std::to_string(l) + ".xml";
            if (!std::filesystem::exists(data / name))
                harness.data(name, "<Item ItemColor='" + std::to_string(c) + "' ItemLevel='" + std::to_string(l) +
                                       "' Picture='art/shapes.atlas:circle' size='56,56'/>");
        }
    for (const char* name : {"Balance.xml", "sys/strings.xml"})
        harness.data(name, sampleFile(name));
    if (!_boardXml.empty())
        harness.data("Game/Board/Board.xml", _boardXml);
    harness.start();
    effects = std::make_unique<cEffectsManager>();
    try
    {
        balance = std::make_unique<cBalance>();
        player = std::make_unique<cPlayer>(L"Ann");
    }
    catch (const Engine::String& _text)
    {
        // Reported here, then thrown on: the destructor does not run for a half-built scene, only
        // the members already made are destroyed.
        ADD_FAILURE() << _text;
        throw;
    }
    catch (const char* _text)
    {
        ADD_FAILURE() << _text;
        throw;
    }
    // Both limits are exclusive: 3 colours and 2 levels open colours 0 to 2 at levels 0 and 1 and
    // close the rest.
    for (Engine::UInt c = 0; c < cBoard::COLOURS; ++c)
        for (Engine::UInt l = 0; l < cBoard::LEVELS; ++l)
            player->setItemAvailable(c, l, c < _colours && l < _levels);
    holder = std::make_unique<Engine::cView>();
    holder->show();
    holder->enable();
    holder->absoluteEnable(); // as the screens are: the board's slides run in the absolute pass
}

sScene::~sScene()
{
    holder.reset(); // the board with it
    player.reset();
    balance.reset();
    effects.reset();
}

cBoard* sScene::build()
{
    try
    {
        board = new cBoard(holder.get());
        board->show();
        board->enable();
    }
    catch (const Engine::String& _text)
    {
        // A refusal is not a test failure here; the caller sees null and reads the text.
        error = _text;
        board = nullptr;
    }
    catch (const char* _text)
    {
        error = _text;
        board = nullptr;
    }
    return board;
}

Engine::Bool sScene::isFullAndStill() const
{
    // With no items at all this loop passes, and the empty cells below give the false.
    for (const cItem* item : cBoard::sItems)
        if (!item->isIdle())
            return false;
    for (const cBasicCell* cell : board->getCells())
        if (!cell->getItem())
            return false;
    return true;
}

Engine::UInt sScene::settle(Engine::UInt _frames)
{
    // A return equal to _frames can mean the limit ran out or the last frame settled it, so
    // callers ask isFullAndStill() afterwards.
    Engine::UInt frames = 0;
    while (frames < _frames)
    {
        harness.stepFrames(1);
        ++frames;
        if (isFullAndStill() && !board->isBusy())
            break;
    }
    return frames;
}
} // namespace BoardScene
