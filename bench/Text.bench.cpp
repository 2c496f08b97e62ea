// The CPU cost of a 2,000-character multiline text in a bitmap font: the rebuild a multiline text runs
// when its text changes (line breaks, splitting, wrapping to the box, one layout per line, the glyph
// quads) and the batching of those quads that every drawn frame runs, and what a rebuild with an
// unchanged text costs.
#include "engine/graphics/SpriteBatcher.h"
#include "engine/UI/Font.h"
#include "engine/UI/TextLayout.h"

#include "tests/unit/support/FontFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace
{
constexpr Float BOX_WIDTH = 600.0f;

// About 2,000 characters of prose in four paragraphs, with the "/n" escapes the data uses.
WString sampleText()
{
    const WString sentence = L"The sun rises over the quiet stones while patient hands move each gem into its row. ";
    WString text;
    for (int paragraph = 0; paragraph < 4; ++paragraph)
    {
        for (int i = 0; i < 6; ++i)
            text += sentence;
        text += L"/n";
    }
    return text.substr(0, 2000);
}

struct sTextFixture
{
    sTextFixture()
        : bytes(TestSupport::makeAsciiFontFile()),
          font(std::make_unique<cFont>("bench.fnt", bytes.data(), bytes.size()))
    {
        style.multiplier = 1.0f;
        style.letterDistance = 1.0f;
        style.tabIsSpace = true;
    }

    // What a multiline text does when its text changes: returns the number of lines.
    std::size_t rebuild(const WString& _text, UInt _wrapStyle)
    {
        WString text = _text;
        unescapeLineBreaks(text);
        cTextLayout measuring;
        measuring.setFont(font.get(), 256.0f, 256.0f);
        measuring.setStyle(style);
        lines.clear();
        for (const WString& piece : splitLines(text))
            wrapLine(piece, _wrapStyle, BOX_WIDTH, cTextMeasure(measuring, piece), lines);
        layouts.resize(lines.size());
        quads.clear();
        for (std::size_t i = 0; i < lines.size(); ++i)
            layoutLine(i);
        return lines.size();
    }

    void layoutLine(std::size_t _line)
    {
        cTextLayout& layout = layouts[_line];
        layout.setFont(font.get(), 256.0f, 256.0f);
        layout.setStyle(style);
        layout.setText(lines[_line]);
        if (layout.update())
            layout.appendQuads(quads, {.position = {400.0f, 40.0f * Float(_line)},
                                       .origin = {400.0f, 40.0f * Float(_line)},
                                       .align = 0,
                                       .color = 0xFFFFFFFF});
    }

    std::string bytes;
    std::unique_ptr<cFont> font;
    sTextStyle style;
    std::vector<WString> lines;
    std::vector<cTextLayout> layouts;
    std::vector<sSprite> quads;
};

void BM_MultilineRebuild(benchmark::State& _state)
{
    const WString text = sampleText();
    sTextFixture fixture;
    for (auto _ : _state)
    {
        fixture.layouts.clear(); // a rebuild makes new lines
        benchmark::DoNotOptimize(fixture.rebuild(text, UInt(_state.range(0))));
    }
    _state.counters["lines"] = Float(fixture.lines.size());
    _state.counters["quads"] = Float(fixture.quads.size());
    _state.SetItemsProcessed(_state.iterations() * Long(text.size()));
}

void BM_MultilineUnchangedLines(benchmark::State& _state)
{
    const WString text = sampleText();
    sTextFixture fixture;
    fixture.rebuild(text, 0);
    const std::size_t quadCount = fixture.quads.size();
    for (auto _ : _state)
        for (std::size_t i = 0; i < fixture.lines.size(); ++i)
            fixture.layoutLine(i); // the same text, font and style: nothing is laid out again
    if (fixture.quads.size() != quadCount)
        _state.SkipWithError("an unchanged line was laid out again");
}

void BM_BatchTextQuads(benchmark::State& _state)
{
    sTextFixture fixture;
    fixture.rebuild(sampleText(), 0);
    const std::size_t count = fixture.quads.size();
    std::vector<sFrameVertex> vertices(4 * count);
    std::vector<UInt16> indices(6 * count);
    cSpriteBatcher batcher;
    batcher.setBuffers(vertices.data(), UInt(vertices.size()), indices.data(), UInt(indices.size()));
    for (auto _ : _state)
    {
        batcher.beginFrame();
        for (const sSprite& quad : fixture.quads)
            batcher.addSprite(quad, {}, 0, 0);
        batcher.endFrame();
        benchmark::DoNotOptimize(vertices.data());
    }
    _state.counters["quads"] = Float(count);
}
} // namespace

BENCHMARK(BM_MultilineRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultilineUnchangedLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchTextQuads)->Unit(benchmark::kMicrosecond);
