// Texture loading: a 1024 x 1024 PNG and JPEG from the file manager to a ready device texture (the
// texture resource and its atlas: file read, decode, power-of-two handling, copy into the texture), next to
// the bare decode of the same bytes by libpng and libjpeg-turbo into BGRA pixels. The difference is the
// loader's own cost. The device is the recording one, whose textures live in system memory.
#include "data/tools/ImageWriters.h"
#include "engine/files/FileManager.h"
#include "engine/graphics/Atlas.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "engine/resources/ResourceManager.h"

#include "platform/d3d8/recording/RecordingDevice.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"
#include "platform/mmtimer/Timer.h"
#include "platform/mng/Mng.h"
#include "platform/win/Window.h"
#include "platform/win/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <memory>
#include <vector>

using namespace Engine;

namespace
{
// Pairs of Google Benchmark loops share one set of images: the first benchmark to run builds the
// singleton fixture, which encodes the picture, writes both files to a temporary folder and starts
// the engine over it. The loader benchmarks go through the resource manager by file name, while
// the bare ones decode the fixture's in-memory copies. The reporter stores the times by function
// name as the runs finish, and main has it print the ratios afterwards. Image size is fixed by
// this constant, which the pixel buffers, row offsets and width checks all rely on.
constexpr unsigned SIDE = 1024;

/// A picture with some detail, so that neither coder gets an easy ride: gradients, rings and noise.
std::vector<std::uint8_t> pictureRgba()
{
    std::vector<std::uint8_t> rgba(std::size_t{SIDE} * SIDE * 4);
    std::uint32_t seed = 12345;
    for (unsigned y = 0; y < SIDE; ++y)
        for (unsigned x = 0; x < SIDE; ++x)
        {
            // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on each run. The
            // noise comes from the top bits: seed >> 28 gives 0 to 15 and seed >> 29 gives 0 to 7.
            seed = seed * 1664525u + 1013904223u;
            const float ring = std::sin(std::hypot(float(x) - 512.0f, float(y) - 512.0f) * 0.05f);
            std::uint8_t* p = rgba.data() + (std::size_t{y} * SIDE + x) * 4;
            p[0] = std::uint8_t(x / 4);
            p[1] = std::uint8_t(y / 4);
            // Stays within a byte: ring runs from -1 to 1, so the sum lies between 28 and 243. A
            // larger amplitude could leave the range, where converting a float to a byte is
            // undefined.
            p[2] = std::uint8_t(128 + 100 * ring + float(seed >> 28));
            // Alpha varies from 200 to 207, so the PNG has a fourth channel that is neither
            // constant nor opaque.
            p[3] = std::uint8_t(200 + (seed >> 29));
        }
    return rgba;
}

Platform::LRESULT benchWndProc(Platform::HWND _hwnd, Platform::UINT _message, Platform::WPARAM _wParam,
                               Platform::LPARAM _lParam)
{
    return Platform::DefWindowProc(_hwnd, _message, _wParam, _lParam);
}

/// The images written into a data folder, and the file manager, resource manager and graphics device over it.
class cLoadBench
{
public:
    // Built on the first call and destroyed at program exit. The benchmarks call it before their
    // timed loops, so encoding and engine start-up are not measured.
    static cLoadBench& get()
    {
        static cLoadBench bench;
        return bench;
    }

    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> jpeg;

private:
    // The order matters: the files must be complete before the file manager opens the folder, and
    // the window backend, clock and Direct3D factory must be in place before the window and the
    // graphics are created.
    cLoadBench()
    {
        const std::vector<std::uint8_t> rgba = pictureRgba();
        png = ImageWriters::encodePng(rgba.data(), SIDE, SIDE, ImageWriters::ePixelOrder::RGBA);
        jpeg = ImageWriters::encodeJpeg(rgba.data(), SIDE, SIDE, ImageWriters::ePixelOrder::RGBA, 85);
        // The process id keeps runs going on at the same time out of each other's folder, which
        // the destructor deletes whole.
        m_folder = std::filesystem::temp_directory_path() / ("sunstones-texture-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder / "sys");
        // Each stream is a temporary, so it is flushed and closed at the end of its own statement.
        std::ofstream(m_folder / "sys/constants.xml") << "<c><game app_directory='texture-bench'/></c>";
        std::ofstream(m_folder / "big.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        std::ofstream(m_folder / "big.jpg", std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
        setenv("XDG_DATA_HOME", (m_folder / "home").c_str(), 1);

        Platform::setWindowBackend(Platform::eWindowBackend::Headless);
        Platform::setClock(&m_clock);
        Platform::setDirect3DFactory([] { return std::unique_ptr<Platform::IDirect3D8>(new Platform::cRecordingDirect3D); });
        Platform::WNDCLASSEX window_class;
        window_class.lpfnWndProc = benchWndProc;
        window_class.lpszClassName = L"TextureLoadBench";
        Platform::RegisterClassEx(&window_class);
        Platform::HWND hwnd = Platform::CreateWindowEx(0, L"TextureLoadBench", L"Bench", Platform::WS_CAPTION, 0, 0,
                                                       640, 480, nullptr, nullptr, nullptr, nullptr);
        m_files = std::make_unique<cFileManager>("pack", toWideFolder());
        m_resources = std::make_unique<cResourceManager>();
        m_graphics = std::make_unique<cGraphics>(hwnd);
        registerTextureResources();
    }
    // The engine objects are reset by hand, newest first, because members are otherwise destroyed
    // only after this body, when the clock would be unset and the folder gone.
    ~cLoadBench()
    {
        m_graphics.reset();
        m_resources.reset();
        m_files.reset();
        Platform::setDirect3DFactory({});
        Platform::setClock(nullptr);
        std::filesystem::remove_all(m_folder);
    }
    // Needs m_folder to be set already. Each char becomes one wide character, which suits plain
    // ASCII paths, and the closing slash is added because the path has none.
    WString toWideFolder() const
    {
        const std::string folder = m_folder.string() + "/";
        return WString(folder.begin(), folder.end());
    }

    std::filesystem::path m_folder;
    Platform::cManualClock m_clock;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_resources;
    std::unique_ptr<cGraphics> m_graphics;
};

void loadTexture(benchmark::State& _state, const char* _path)
{
    // Called only for its side effect: it makes sure that the managers exist before the instance
    // is fetched.
    cLoadBench::get();
    cResourceManager& resources = *cResourceManager::getInstance();
    for (auto _ : _state)
    {
        iResource* texture = resources.getTexture(_path);
        // The width shows that the real picture arrived; a wrong one marks the run as an error
        // instead of passing for a fast load.
        if (static_cast<cTexture*>(texture)->getAtlas()->getImageWidth() != SIDE)
            _state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(texture);
        // The reference has to go before the manager is asked to free what is unused, or the
        // texture would still be held. Both calls are inside the timed loop, so the loader's
        // figure includes the freeing.
        texture->release();
        resources.freeUselessResources(); // the next load reads the file again
    }
}

void BM_LoaderPng(benchmark::State& _state)
{
    loadTexture(_state, "big.png");
}
// printAims labels the stored times as ms, and they are kept in the benchmark's own unit, so the
// paired benchmarks must all keep this one.
BENCHMARK(BM_LoaderPng)->Unit(benchmark::kMillisecond);

void BM_LoaderJpeg(benchmark::State& _state)
{
    loadTexture(_state, "big.jpg");
}
BENCHMARK(BM_LoaderJpeg)->Unit(benchmark::kMillisecond);

void BM_BareLibpng(benchmark::State& _state)
{
    // libpng's own reader with the transforms that give blue, green, red, alpha bytes.
    struct sSource
    {
        // Not owned: it points at the fixture's bytes, which outlive the loop.
        const std::vector<std::uint8_t>* file;
        std::size_t position;
    };
    const std::vector<std::uint8_t>& file = cLoadBench::get().png;
    std::vector<std::uint8_t> pixels(std::size_t{SIDE} * SIDE * 4);
    // libpng wants one pointer per row. Row y starts at byte y * 4096, and the pointers stay valid
    // because pixels is never resized. Both buffers are made once, so their allocation is not
    // timed.
    std::vector<png_bytep> rows(SIDE);
    for (unsigned y = 0; y < SIDE; ++y)
        rows[y] = pixels.data() + std::size_t{y} * SIDE * 4;
    for (auto _ : _state)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // Made anew in each iteration, so that reading starts again from byte 0.
        sSource source{&file, 0};
        png_set_read_fn(png, &source,
                        [](png_structp _png, png_bytep _out, png_size_t _length)
                        {
                            // A lambda passed as a C callback cannot capture, so the source
                            // travels through libpng's io pointer.
                            auto* from = static_cast<sSource*>(png_get_io_ptr(_png));
                            std::memcpy(_out, from->file->data() + from->position, _length);
                            from->position += _length;
                        });
        png_read_info(png, info);
        // Has to be set before the rows are read. No other transform is requested, so the file's
        // rows must already be four bytes a pixel to fill the buffer.
        png_set_bgr(png);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_BareLibpng)->Unit(benchmark::kMillisecond);

// The engine decodes PNG through the JNG/MNG decoder (libmng), not libpng: its own bare decode.
void BM_BareReadMngPng(benchmark::State& _state)
{
    const std::vector<std::uint8_t>& file = cLoadBench::get().png;
    for (auto _ : _state)
    {
        unsigned long width = 0, height = 0;
        std::uint32_t* pixels = nullptr;
        if (!Platform::readMNG(file.data(), file.size(), width, height, pixels, Platform::MNG_PIXELS_BGRA) ||
            width != SIDE)
            _state.SkipWithError("readMNG failed");
        benchmark::DoNotOptimize(pixels);
        // The decoder hands back a new buffer on each pass, so this baseline includes allocation
        // and freeing, unlike the libpng and JPEG loops with their reused buffers.
        Platform::freeData(pixels);
    }
}
BENCHMARK(BM_BareReadMngPng)->Unit(benchmark::kMillisecond);

void BM_BareLibjpegTurbo(benchmark::State& _state)
{
    const std::vector<std::uint8_t>& file = cLoadBench::get().jpeg;
    std::vector<std::uint8_t> pixels(std::size_t{SIDE} * SIDE * 4);
    for (auto _ : _state)
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        // The error manager must be attached before the decompressor is created, since creation
        // can already report errors.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), file.size());
        jpeg_read_header(&info, TRUE);
        // Reading the header fills in the default output format, so the override belongs after it
        // and before decompression starts. This libjpeg-turbo extension writes four bytes a pixel,
        // matching the buffer's stride.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and picks the
        // next row: scanline 3 goes to byte 12288.
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.data() + std::size_t{info.output_scanline} * SIDE * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_BareLibjpegTurbo)->Unit(benchmark::kMillisecond);
/// The console report, and each benchmark's CPU and real time per iteration (the medians when repeated) kept
/// to set the loaders beside their bare decoders at the end. The aim is judged on CPU time: on a machine
/// shared with other work, real time mostly measures the waits for a core.
class cAimReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& _runs) override
    {
        ConsoleReporter::ReportRuns(_runs);
        for (const Run& run : _runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
            {
                const std::string& name = run.run_name.function_name;
                // The first plain run is kept and later repetitions are ignored, until a median
                // replaces it. With runs of 5.1, 4.9 and 5.0 ms, 5.1 is stored first and the
                // median 5.0 overwrites it.
                if (median || m_times.count(name) == 0)
                    m_times[name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
            }
        }
    }
    void printAims() const
    {
        constexpr double AIM = 1.2;
        std::printf("\nAim: the loader within %.1f x the bare decode of the same bytes (CPU time; real time "
                    "beside it)\n",
                    AIM);
        // These names must match the benchmark functions exactly, because they are the keys of
        // m_times; a renamed one would drop its line from the report without a message.
        const std::pair<const char*, const char*> pairs[] = {{"BM_LoaderPng", "BM_BareReadMngPng"},
                                                             {"BM_LoaderJpeg", "BM_BareLibjpegTurbo"}};
        for (const auto& [loader, bare] : pairs)
        {
            const auto l = m_times.find(loader), b = m_times.find(bare);
            // A benchmark left out by a filter has no entry, and its pair is passed over. The
            // checks on the bare times protect the divisions below.
            if (l == m_times.end() || b == m_times.end() || b->second.cpu <= 0.0 || b->second.real <= 0.0)
                continue;
            // For example, 11.5 ms beside 10.0 ms gives 1.15 and "met", while 12.5 ms gives 1.25
            // and "not met".
            const double ratio = l->second.cpu / b->second.cpu;
            std::printf("  %-14s %8.2f ms beside %-20s %8.2f ms: %.2f x (%s); real time %.2f x\n", loader,
                        l->second.cpu, bare, b->second.cpu, ratio, ratio <= AIM ? "met" : "not met",
                        l->second.real / b->second.real);
        }
    }

private:
    struct sTimes
    {
        double cpu = 0.0;
        double real = 0.0;
    };
    std::map<std::string, sTimes> m_times;
};
} // namespace

// Initialize removes the library's own flags from the arguments, so whatever remains is unknown
// and ends the program with 1. A missed aim is only printed and does not change the exit code.
int main(int _argc, char** _argv)
{
    benchmark::Initialize(&_argc, _argv);
    if (benchmark::ReportUnrecognizedArguments(_argc, _argv))
        return 1;
    cAimReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printAims();
    benchmark::Shutdown();
    return 0;
}
