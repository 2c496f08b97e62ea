// Memory of loading an image at the engine's largest size (8192 x 8192, 256 MiB of pixels) into a texture:
// the peak resident memory that the load adds, beside the texture itself. Each image loads in a child
// process of its own, whose high-water mark is reset just before the load, so that neither the file's making
// nor another load counts. The device is the recording one, whose managed textures live in system memory
// (one copy: the texture itself). Aim: the load costs at most the image's pixels once more than its texture,
// plus the file's own bytes (and a hundredth for the decoders' rows and tables).
#include "bench/BenchDevice.h"
#include "tests/unit/support/ImageFiles.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace
{
constexpr unsigned SIDE = 8192;
constexpr double MiB = 1024.0 * 1024.0;

/// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes.
double statusBytes(const char* _key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(_key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atof(line.c_str() + prefix.size()) * 1024.0;
    return -1.0;
}

/// The same JNG with its JPEG data in chunks of 1 MiB: libmng refuses a chunk of tens of megabytes.
TestSupport::tBytes splitJpegData(const TestSupport::tBytes& _jng)
{
    TestSupport::tBytes out(_jng.begin(), _jng.begin() + 8);
    for (std::size_t at = 8; at + 12 <= _jng.size();)
    {
        const std::size_t length = std::size_t{_jng[at]} << 24 | std::size_t{_jng[at + 1]} << 16 |
                                   std::size_t{_jng[at + 2]} << 8 | _jng[at + 3];
        const std::string type(_jng.begin() + at + 4, _jng.begin() + at + 8);
        const auto data = _jng.begin() + at + 8;
        for (std::size_t part = 0; part < length || (part == 0 && length == 0); part += 1u << 20)
        {
            const std::size_t size = std::min<std::size_t>(length - part, type == "JDAT" ? 1u << 20 : length);
            TestSupport::appendChunk(out, type.c_str(), TestSupport::tBytes(data + part, data + part + size));
            if (type != "JDAT")
                break;
        }
        at += 12 + length;
    }
    return out;
}

/// In a child: makes the file, then loads it into a texture and prints what the load added at its peak.
/// Returns whether the aim was met.
bool measure(const char* _name, const std::function<TestSupport::tBytes()>& _makeFile)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        Bench::cBenchDevice device;
        const TestSupport::tBytes file = _makeFile();
        malloc_trim(0);
        // Writing 5 resets the high-water mark to the present resident size.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = statusBytes("VmRSS");
        Platform::IDirect3DTexture8* texture = nullptr;
        Platform::D3DXIMAGE_INFO info{};
        try
        {
            device.graphics().getResource(file.data(), Engine::ULong(file.size()), texture, Engine::RLT_MANAGED,
                                          &info, 0, 0);
        }
        catch (const Engine::String& _error)
        {
            std::printf("  %-5s refused: %s\n", _name, _error.c_str());
            std::fflush(stdout);
            std::_Exit(2);
        }
        const double added = statusBytes("VmHWM") - before;
        const double pixels = double(SIDE) * SIDE * 4.0;
        // The decoders' rows and tables come on top: a hundredth of the pixels.
        const double aim = 2.01 * pixels + double(file.size());
        std::printf("  %-5s %6.1f MiB file, %5u x %-5u: peak %7.1f MiB added for a %5.0f MiB texture: %.2f x its "
                    "pixels (%s)\n",
                    _name, double(file.size()) / MiB, info.Width, info.Height, added / MiB, pixels / MiB,
                    added / pixels, added <= aim ? "met" : "not met");
        texture->Release();
        std::fflush(stdout);
        std::_Exit(added <= aim ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

int main()
{
    std::printf("Aim: loading an 8192 x 8192 image adds at most its pixels once beyond its texture (and the file)\n");
    const auto pixels = [] { return TestSupport::sPixels::pattern(SIDE, SIDE); };
    bool met = measure("PNG", [&] { return TestSupport::makePng(pixels()); });
    met = measure("JPEG", [&] { return TestSupport::makeJpeg(pixels()); }) && met;
    met = measure("JNG", [&] { return splitJpegData(TestSupport::makeJng(pixels(), true)); }) && met;
    return met ? 0 : 1;
}
