#include "tests/unit/src/GameData.h"

#include "data/tools/ImageWriters.h"
#include "src/main/Callbacks.h"
#include "tests/unit/src/Common/BalanceFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{
std::string smallPicture()
{
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 0xFF);
    const std::vector<std::uint8_t> png = ImageWriters::encodePng(pixels.data(), 4, 4, ImageWriters::ePixelOrder::RGBA);
    return std::string(png.begin(), png.end());
}

cEngineHarness::sOptions frameOptions(Engine::UInt _frameMs)
{
    cEngineHarness::sOptions options;
    options.frame_ms = _frameMs;
    return options;
}

cEngineHarness::sOptions gameOptions(Engine::UInt _frameMs)
{
    cEngineHarness::sOptions options = frameOptions(_frameMs);
    options.init_callback = &initializeAll;
    options.release_callback = &releaseAll;
    return options;
}

void writeGameData(const cEngineHarness& _harness)
{
    _harness.data("Application.xml", "<Application><LoaderScreen/></Application>");
    _harness.data("Preloader.xml", R"(<Preloader Visible="0" LidRadius="20"/>)");
    _harness.data("Balance.xml", TestSupport::minimalBalance());
    _harness.data("Sounds/GameSounds.xml", "<GameSounds><MainTheme>Sounds/Theme.wav</MainTheme></GameSounds>");
    _harness.data("Effects/Effects.xml", R"(<Effects><Spark Visible="1" Enable="1"/></Effects>)");
    _harness.data("Logo/A.png", smallPicture());
    _harness.data("Logo/B.png", smallPicture());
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
    for (const char* name : {"MenuModule", "ShopModule", "GameModule", "ComicsModule"})
        _harness.data(std::string("Modules/") + name + ".xml",
                      std::string("<") + name + R"( NeedPreload="1" ShowPreload="1"/>)");
}

void allowFramesOf(const cEngineHarness& _harness, Engine::Float _seconds)
{
    _harness.data("sys/constants.xml", R"(<constants>
        <game window_title="Sunstones" app_directory="Sunstones"/>
        <graphics ShowSysCursor="1" only_windowed="0" back_color="FF1E2A48"/>
        <Time MinFps=")" + std::to_string(1.0f / _seconds) + R"(" MaxFps="60"/></constants>)");
}
} // namespace TestSupport
