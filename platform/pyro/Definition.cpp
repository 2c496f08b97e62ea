/*
 * Reads a particle effect file in one pass into an sPyroContent, and evaluates the curves it
 * holds. The parser takes a line, splits it into tokens and hands it to the open emitter block or,
 * outside one, to the bitmap and emitter keys. Line reading and bitmap reading share one byte
 * position, so raw image bytes can sit between text lines. Emitters name their bitmaps, and the
 * names become indexes only after the last line, so either may come first. Errors throw, so a
 * caller gets complete content or none.
 */
#include "platform/pyro/Definition.h"

#include "platform/pyro/Exception.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <locale>
#include <optional>
#include <sstream>

namespace Platform
{
// Needs keys in time order, which addKey enforces. With no keys _out is left as it was, so a
// caller can preset a default. For keys 10 at 0 and 20 at 0.5, _t 0.25 gives 15 and _t 0.8 gives
// 20.
void sPyroCurve::evaluate(float _t, float* _out, int _components) const
{
    if (keys.empty())
        return;
    const sKey* upper = keys.data();
    const sKey* const end = keys.data() + keys.size();
    // Finds the first key at or after _t. Of two keys at the same time, the first ends the stretch
    // before it and the second starts the one after, which makes a jump.
    while (upper != end && upper->t < _t)
        ++upper;
    // At or before the first key, or past the last; a single key therefore gives a constant.
    if (upper == keys.data() || upper == end)
    {
        const sKey& key = upper == end ? keys.back() : keys.front();
        for (int c = 0; c < _components; ++c)
            _out[c] = key.value[c];
        return;
    }
    const sKey& lower = upper[-1];
    // Here lower.t < _t <= upper->t, so f is above 0 and at most 1.
    const float span = upper->t - lower.t;
    const float f = span > 0.0f ? (_t - lower.t) / span : 1.0f;
    for (int c = 0; c < _components; ++c)
        _out[c] = lower.value[c] + (upper->value[c] - lower.value[c]) * f;
}

namespace
{
/// _text in double quotes. (Built by appending: GCC 12 warns wrongly about "\"" + std::string(...).)
std::string quoted(std::string_view _text)
{
    std::string result(1, '"');
    result.append(_text);
    result += '"';
    return result;
}

// The classic locale keeps the decimal point a dot in messages, whatever locale the program has
// set.
std::string text(float _value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << _value;
    return out.str();
}

/// Reads an effect file line by line; every error names the line it was found on.
class cPyroParser
{
public:
    // Only a view is kept, so the bytes must stay alive while the parser runs; names and bitmap
    // bytes are copied into the content.
    explicit cPyroParser(std::string_view _bytes) : m_bytes(_bytes) {}

    std::shared_ptr<sPyroContent> parse();

private:
    // m_line counts from 1 and counts text lines only, since readBitmap moves past image bytes
    // without touching it.
    [[noreturn]] void fail(const std::string& _message) const
    {
        throw CPyroException("line " + std::to_string(m_line) + ": " + _message);
    }
    /// The next line without its line end; none at the end of the bytes.
    std::optional<std::string_view> nextLine();
    static std::vector<std::string_view> split(std::string_view _line);

    float number(std::string_view _token, float _low, float _high) const;
    unsigned count(std::string_view _token, unsigned _low, unsigned _high) const;
    std::string name(std::string_view _token) const;
    void expectArguments(const std::vector<std::string_view>& _tokens, std::size_t _low, std::size_t _high) const;

    void readBitmap(const std::vector<std::string_view>& _tokens);
    void readEmitterLine(const std::vector<std::string_view>& _tokens);
    void addKey(sPyroCurve& _curve, float _t, const float* _value) const;
    void finishEmitter();
    void resolveBitmaps();

    std::string_view m_bytes;
    // Offset of the first byte not yet read, moved by nextLine and readBitmap.
    std::size_t m_position = 0;
    std::size_t m_line = 0;
    std::shared_ptr<sPyroContent> m_content = std::make_shared<sPyroContent>();
    // Points into the emitters vector, whose growth could move the elements. It stays valid
    // because an emitter is added only while no block is open.
    sEmitterDefinition* m_emitter = nullptr; // the open block
    // Bitmap name to its index in the content's bitmaps.
    std::map<std::string, std::size_t> m_bitmap_names;
    // Kept in step with the emitters vector, so the same index serves both.
    std::vector<std::string> m_bitmap_refs; // per emitter: the bitmap name it uses, or empty
};

// The result is a view into the bytes, not a copy. "a\r\nb" gives "a", then "b", then none: the
// last line needs no line end.
std::optional<std::string_view> cPyroParser::nextLine()
{
    if (m_position >= m_bytes.size())
        return std::nullopt;
    ++m_line;
    const std::size_t end = m_bytes.find('\n', m_position);
    const std::size_t stop = end == std::string_view::npos ? m_bytes.size() : end;
    std::string_view line = m_bytes.substr(m_position, stop - m_position);
    m_position = end == std::string_view::npos ? m_bytes.size() : end + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Measured after the line end is taken off, so a carriage return does not count towards the
    // limit.
    if (line.size() > PYRO_MAX_LINE)
        fail("line longer than " + std::to_string(PYRO_MAX_LINE) + " characters");
    return line;
}

// Runs of spaces and tabs separate tokens and never make empty ones: "  life 2\t3 " gives "life",
// "2" and "3". A blank line gives an empty list.
std::vector<std::string_view> cPyroParser::split(std::string_view _line)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < _line.size())
    {
        while (i < _line.size() && (_line[i] == ' ' || _line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < _line.size() && _line[i] != ' ' && _line[i] != '\t')
            ++i;
        // False only after trailing blanks, where no token follows.
        if (i > start)
            tokens.push_back(_line.substr(start, i - start));
    }
    return tokens;
}

// Reads with a dot as decimal point in any locale and accepts no leading plus sign. The whole
// token has to be used up, so "2x" is refused.
float cPyroParser::number(std::string_view _token, float _low, float _high) const
{
    float value = 0.0f;
    const auto [end, error] = std::from_chars(_token.data(), _token.data() + _token.size(), value);
    // from_chars also accepts "inf" and "nan". A NaN would pass the range test below, because
    // comparisons with it are false.
    if (error != std::errc() || end != _token.data() + _token.size() || !std::isfinite(value))
        fail(quoted(_token) + " is not a number");
    if (value < _low || value > _high)
        fail(quoted(_token) + " is outside " + text(_low) + " to " + text(_high));
    return value;
}

// A minus sign, a fraction or a value too large for unsigned is refused here, before the range
// test.
unsigned cPyroParser::count(std::string_view _token, unsigned _low, unsigned _high) const
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(_token.data(), _token.data() + _token.size(), value);
    if (error != std::errc() || end != _token.data() + _token.size())
        fail(quoted(_token) + " is not a whole number");
    if (value < _low || value > _high)
        fail(quoted(_token) + " is outside " + std::to_string(_low) + " to " + std::to_string(_high));
    return value;
}

std::string cPyroParser::name(std::string_view _token) const
{
    if (_token.size() > PYRO_MAX_NAME)
        fail("name longer than " + std::to_string(PYRO_MAX_NAME) + " characters");
    // The cast keeps bytes above 127 from comparing as negative where char is signed.
    for (const char c : _token)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
            fail("a name holds only visible ASCII characters");
    return std::string(_token);
}

void cPyroParser::expectArguments(const std::vector<std::string_view>& _tokens, std::size_t _low,
                                  std::size_t _high) const
{
    // The key itself is not counted. The subtraction cannot wrap, because parse skips lines
    // without tokens.
    const std::size_t arguments = _tokens.size() - 1;
    if (arguments < _low || arguments > _high)
        fail(quoted(_tokens[0]) + " takes " + std::to_string(_low) +
             (_high != _low ? " to " + std::to_string(_high) : std::string()) + " values");
}

// The image bytes start right after the newline of the "bitmap name size" line, and text goes on
// right after the last of them. A newline placed there reads as a blank line and is skipped.
void cPyroParser::readBitmap(const std::vector<std::string_view>& _tokens)
{
    expectArguments(_tokens, 2, 2);
    if (m_content->bitmaps.size() == PYRO_MAX_BITMAPS)
        fail("more than " + std::to_string(PYRO_MAX_BITMAPS) + " bitmaps");
    std::string bitmap_name = name(_tokens[1]);
    if (m_bitmap_names.count(bitmap_name) != 0)
        fail("bitmap \"" + bitmap_name + "\" defined twice");
    // When the file ends in the bitmap line itself, the byte before m_position is not a newline,
    // and no image can follow.
    if (m_position > m_bytes.size() || m_bytes[m_position - 1] != '\n')
        fail("bitmap bytes missing");
    const std::size_t left = m_bytes.size() - m_position;
    if (left == 0)
        fail("bitmap bytes missing");
    // Capping the size at the bytes left keeps the copy below inside the file: with 10 left, 11 is
    // refused. That is why zero left is dealt with first, as it would make the range empty.
    const unsigned size = count(_tokens[2], 1, unsigned(std::min<std::size_t>(left, PYRO_MAX_FILE_SIZE)));
    sPyroContent::sBitmap bitmap;
    bitmap.name = bitmap_name;
    bitmap.bytes.assign(m_bytes.begin() + std::ptrdiff_t(m_position), m_bytes.begin() + std::ptrdiff_t(m_position + size));
    m_position += size;
    // Taken before push_back, the vector's size is the index the new bitmap will get.
    m_bitmap_names[bitmap_name] = m_content->bitmaps.size();
    m_content->bitmaps.push_back(std::move(bitmap));
}

// Takes three values in every case, so single-value curves pass padded arrays.
void cPyroParser::addKey(sPyroCurve& _curve, float _t, const float* _value) const
{
    if (_curve.keys.size() == PYRO_MAX_KEYS)
        fail("more than " + std::to_string(PYRO_MAX_KEYS) + " keys in one curve");
    // Equal times are allowed and make a jump in the curve; evaluate relies on times never
    // falling.
    if (!_curve.keys.empty() && _t < _curve.keys.back().t)
        fail("curve keys go backwards in time");
    sPyroCurve::sKey key;
    key.t = _t;
    std::copy(_value, _value + 3, key.value);
    _curve.keys.push_back(key);
}

// Handles one line of the open block. A repeated plain setting replaces the earlier one, while
// burst, size, alpha and color lines add to their lists. The argument count is checked before any
// token after the key is read.
void cPyroParser::readEmitterLine(const std::vector<std::string_view>& _tokens)
{
    sEmitterDefinition& e = *m_emitter;
    const std::string_view key = _tokens[0];
    constexpr float LONGEST = 3600.0f;
    constexpr float FARTHEST = 100000.0f;
    // A second value is optional for ranges: "life 2" is "life 2 2".
    const auto range = [&](float& _min, float& _max, float _low, float _high)
    {
        expectArguments(_tokens, 1, 2);
        _min = number(_tokens[1], _low, _high);
        // The first value is the lower bound for the second, so the minimum never exceeds the
        // maximum: "life 3 2" fails because 2 is outside 3 to 3600.
        _max = _tokens.size() > 2 ? number(_tokens[2], _min, _high) : _min;
    };
    if (key == "rate")
    {
        expectArguments(_tokens, 1, 1);
        e.rate = number(_tokens[1], 0.0f, FARTHEST);
    }
    else if (key == "duration")
    {
        expectArguments(_tokens, 1, 1);
        e.duration = number(_tokens[1], 0.0f, LONGEST);
    }
    else if (key == "burst")
    {
        expectArguments(_tokens, 2, 2);
        if (e.bursts.size() == PYRO_MAX_BURSTS)
            fail("more than " + std::to_string(PYRO_MAX_BURSTS) + " bursts");
        const sEmitterDefinition::sBurst burst{number(_tokens[1], 0.0f, LONGEST), count(_tokens[2], 1, PYRO_MAX_PARTICLES)};
        // emit walks the bursts with one index, so they must be in time order; equal times are
        // fine.
        if (!e.bursts.empty() && burst.time < e.bursts.back().time)
            fail("bursts go backwards in time");
        e.bursts.push_back(burst);
    }
    else if (key == "life")
        range(e.life_min, e.life_max, 0.001f, LONGEST);
    else if (key == "speed")
        range(e.speed_min, e.speed_max, -FARTHEST, FARTHEST);
    else if (key == "direction")
    {
        expectArguments(_tokens, 1, 1);
        e.direction = number(_tokens[1], -360.0f, 360.0f);
    }
    else if (key == "spread")
    {
        expectArguments(_tokens, 1, 1);
        e.spread = number(_tokens[1], 0.0f, 360.0f);
    }
    else if (key == "radius")
    {
        expectArguments(_tokens, 1, 1);
        e.radius = number(_tokens[1], 0.0f, FARTHEST);
    }
    else if (key == "gravity")
    {
        expectArguments(_tokens, 2, 2);
        e.gravity_x = number(_tokens[1], -FARTHEST, FARTHEST);
        e.gravity_y = number(_tokens[2], -FARTHEST, FARTHEST);
    }
    else if (key == "rotation")
        range(e.rotation_min, e.rotation_max, -36000.0f, 36000.0f);
    else if (key == "spin")
        range(e.spin_min, e.spin_max, -36000.0f, 36000.0f);
    else if (key == "size" || key == "alpha")
    {
        expectArguments(_tokens, 2, 2);
        const float t = number(_tokens[1], 0.0f, 1.0f);
        // Size and alpha use the first component only; the zeros fill the key.
        const float value[3] = {number(_tokens[2], 0.0f, key == "size" ? FARTHEST : 1.0f), 0.0f, 0.0f};
        addKey(key == "size" ? e.size : e.alpha, t, value);
    }
    else if (key == "color")
    {
        expectArguments(_tokens, 2, 2);
        const float t = number(_tokens[1], 0.0f, 1.0f);
        const std::string_view hex = _tokens[2];
        unsigned rgb = 0;
        const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16);
        // Exactly six digits, without any prefix. "FF8000" gives 1, 128 / 255 (about 0.502) and 0.
        if (hex.size() != 6 || error != std::errc() || end != hex.data() + hex.size())
            fail(quoted(hex) + " is not a colour RRGGBB");
        const float value[3] = {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                                float(rgb & 0xFF) / 255.0f};
        addKey(e.color, t, value);
    }
    else if (key == "blend")
    {
        expectArguments(_tokens, 1, 1);
        if (_tokens[1] == "alpha")
            e.blend = ePyroBlend::Alpha;
        else if (_tokens[1] == "additive")
            e.blend = ePyroBlend::Additive;
        else
            fail("blend is \"alpha\" or \"additive\"");
    }
    else if (key == "bitmap")
    {
        expectArguments(_tokens, 1, 1);
        // The last entry belongs to the open emitter, since both were added together. The bitmap
        // may still be defined further down.
        m_bitmap_refs.back() = name(_tokens[1]);
    }
    else if (key == "max")
    {
        expectArguments(_tokens, 1, 1);
        e.max_particles = count(_tokens[1], 1, PYRO_MAX_PARTICLES);
    }
    else if (key == "end")
    {
        expectArguments(_tokens, 0, 0);
        finishEmitter();
    }
    else
        fail("unknown emitter key \"" + std::string(key) + "\"");
}

// Gives each curve without keys a single key at 0, which holds for the whole life: size 16, white,
// and alpha 1 from the first component of white.
void cPyroParser::finishEmitter()
{
    sEmitterDefinition& e = *m_emitter;
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const float size[3] = {16.0f, 0.0f, 0.0f};
    if (e.size.keys.empty())
        addKey(e.size, 0.0f, size);
    if (e.color.keys.empty())
        addKey(e.color, 0.0f, white);
    if (e.alpha.keys.empty())
        addKey(e.alpha, 0.0f, white);
    // Closes the block, so that parse reads the next line as a top-level one.
    m_emitter = nullptr;
}

// Runs after all lines are read, when no single line is to blame, so its error names the emitter
// instead.
void cPyroParser::resolveBitmaps()
{
    for (std::size_t i = 0; i < m_content->emitters.size(); ++i)
    {
        // No bitmap was named, and the index stays at -1.
        if (m_bitmap_refs[i].empty())
            continue;
        const auto found = m_bitmap_names.find(m_bitmap_refs[i]);
        if (found == m_bitmap_names.end())
            throw CPyroException("emitter \"" + m_content->emitters[i].name + "\" uses bitmap \"" + m_bitmap_refs[i] +
                                 "\", which the file does not hold");
        m_content->emitters[i].bitmap = int(found->second);
    }
}

// While a block is open its lines go to readEmitterLine before the top-level keys are tried. So
// "bitmap" inside a block names an image, and outside one it embeds an image.
std::shared_ptr<sPyroContent> cPyroParser::parse()
{
    if (m_bytes.size() > PYRO_MAX_FILE_SIZE)
        throw CPyroException("file larger than " + std::to_string(PYRO_MAX_FILE_SIZE) + " bytes");
    bool headed = false;
    while (const std::optional<std::string_view> line = nextLine())
    {
        const std::vector<std::string_view> tokens = split(*line);
        // Blank lines and comments are skipped everywhere, even before the header. A # counts only
        // at the start of the first token.
        if (tokens.empty() || tokens[0][0] == '#')
            continue;
        if (!headed)
        {
            // The header has to be the first line that is neither blank nor a comment.
            if (tokens.size() != 2 || tokens[0] != "pyro" || tokens[1] != "1")
                fail("not a particle effect file (\"pyro 1\" expected)");
            headed = true;
        }
        else if (m_emitter != nullptr)
            readEmitterLine(tokens);
        else if (tokens[0] == "bitmap")
            readBitmap(tokens);
        else if (tokens[0] == "emitter")
        {
            expectArguments(tokens, 1, 1);
            if (m_content->emitters.size() == PYRO_MAX_EMITTERS)
                fail("more than " + std::to_string(PYRO_MAX_EMITTERS) + " emitters");
            std::string emitter_name = name(tokens[1]);
            for (const sEmitterDefinition& other : m_content->emitters)
                if (other.name == emitter_name)
                    fail("emitter \"" + emitter_name + "\" defined twice");
            m_content->emitters.emplace_back().name = std::move(emitter_name);
            // Adds an empty reference for each emitter, so that back() and the shared index are
            // right.
            m_bitmap_refs.emplace_back();
            // Taken after the emitter is added, because adding may move the whole vector.
            m_emitter = &m_content->emitters.back();
        }
        else
            fail("unknown key \"" + std::string(tokens[0]) + "\"");
    }
    if (!headed)
        throw CPyroException("not a particle effect file (empty)");
    // The bytes ran out inside a block.
    if (m_emitter != nullptr)
        throw CPyroException("emitter \"" + m_emitter->name + "\" has no \"end\"");
    resolveBitmaps();
    // Makes one null slot for each bitmap, so a bitmap's index is also valid for its texture.
    m_content->textures.resize(m_content->bitmaps.size());
    return m_content;
}
} // namespace

std::shared_ptr<sPyroContent> parsePyroContent(std::string_view _bytes)
{
    return cPyroParser(_bytes).parse();
}
} // namespace Platform
