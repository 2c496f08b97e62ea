/*
 * Starts the engine with fonts of known glyph sizes and with layouts given as strings, for tests
 * that measure text. A test or a derived SetUp adds extra files to m_files, calls start(), and
 * then loads its views from the nodes that layout() finds. Data is written before the harness
 * starts and the fake textures are registered after it, so views are loaded once start() has
 * returned.
 */
#pragma once
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/engine/UI/UiFakes.h"
#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/FontFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The engine with a bitmap font for the text tests: "fonts/t.fnt" has 'a' and 'b' advancing 0.05 of a
// 256 x 256 image and 0.1 x 0.1 of it in size, 'g' twice as tall; "fonts/ascii.fnt" has '!' to '~'
// (makeAsciiFontFile). Both images, "fonts/t.png" and "fonts/ascii.png", are fake 256 x 256 textures.
class TextFixture : public ::testing::Test
{
protected:
    // An empty argument writes no file. _layouts and _strings are elements put inside a root,
    // while _gameConstants is attribute text spliced into the game element, such as
    // RightToLeftEnable='1'. _frameMs is the length of a stepped frame: 100 gives frames of 0.1 s.
    void start(const std::string& _layouts = "", const std::string& _gameConstants = "",
               const std::string& _strings = "", Engine::UInt _frameMs = 16)
    {
        TestSupport::cEngineHarness::sOptions options;
        options.frame_ms = _frameMs;
        m_harness = std::make_unique<TestSupport::cEngineHarness>(options);
        // 'a' and 'b' use the glyphs 0 and 1, and 'g' uses glyph 2. An advance of 0.05 on a
        // 256-pixel image is 12.8 pixels.
        m_harness->data("fonts/t.fnt",
                        TestSupport::makeFontFile({{'a', 'b', 0}, {'g', 'g', 2}}, {{0.0f, 1.0f, 0.1f, 0.9f, 0.05f},
                                                                                   {0.1f, 1.0f, 0.2f, 0.9f, 0.05f},
                                                                                   {0.2f, 1.0f, 0.3f, 0.8f, 0.05f}}));
        m_harness->data("fonts/ascii.fnt", TestSupport::makeAsciiFontFile());
        if (!_layouts.empty())
            m_harness->data("layouts.xml", "<layouts>" + _layouts + "</layouts>");
        for (const auto& [name, content] : m_files)
            m_harness->data(name, content);
        if (!_gameConstants.empty())
            m_harness->data("sys/constants.xml", "<constants><game window_title='Sunstones' app_directory='Sunstones' "
                                                 "DumpStrings='0' " +
                                                     _gameConstants +
                                                     "/><graphics ShowSysCursor='1' only_windowed='0'/>"
                                                     "<Time MinFps='10' MaxFps='60'/></constants>");
        if (!_strings.empty())
            m_harness->data("sys/strings.xml", "<Strings>" + _strings + "</Strings>");
        m_harness->start();
        UiFakes::registerFakeTextures();
        for (const char* image : {"fonts/t.png", "fonts/ascii.png"})
            UiFakes::pictures()[image].placement = {false, 256, 256, 0, 0, 255, 255, 256, 256, 0, 0, 0, 0};
    }

    Engine::iXML* layout(const std::string& _name) { return UiFakes::node("layouts.xml", _name); }

    std::unique_ptr<TestSupport::cEngineHarness> m_harness;
    std::vector<std::pair<std::string, std::string>> m_files; // more data files, written at start
};

// Corners 0 and 3 lie on opposite vertical edges, so the mean of their x is the quad's centre. It
// is inline so that several test files of one program can include this header.
inline Engine::Float centreX(const Engine::sSprite& _quad)
{
    return (_quad.corners[0].position.x + _quad.corners[3].position.x) / 2.0f;
}
