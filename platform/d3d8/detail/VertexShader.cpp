/*
 * Checks a version 1.x vertex shader once, then interprets it for each vertex. create() turns the
 * declaration into input offsets and the function tokens into a list of instructions, refusing
 * whatever it cannot run. run() relies on those checks: it loads the inputs, then fetches sources,
 * computes and stores for each instruction in order, all on an sMachine that lives for one vertex.
 * Only relative constant reads are left to check at that point, since their index depends on the
 * address register.
 */
#include "platform/d3d8/detail/VertexShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Platform::detail
{
namespace
{
// The declaration comes without a length, so this bound stops the search for its end token.
constexpr std::size_t MAX_DECLARATION = 64;   // tokens before the end token
constexpr std::size_t MAX_FUNCTION = 1 << 16; // tokens, comments included

// Bytes an input type takes up in the vertex; create() adds them up to place the inputs that
// follow.
std::optional<UINT> inputSize(DWORD _type)
{
    switch (_type)
    {
    case D3DVSDT_FLOAT1:
    case D3DVSDT_D3DCOLOR:
    case D3DVSDT_UBYTE4:
    case D3DVSDT_SHORT2:
        return 4;
    case D3DVSDT_FLOAT2:
    case D3DVSDT_SHORT4:
        return 8;
    case D3DVSDT_FLOAT3:
        return 12;
    case D3DVSDT_FLOAT4:
        return 16;
    default:
        return std::nullopt;
    }
}

/// Sources read by each opcode (every instruction but nop writes one destination); nothing when the
/// opcode is not one of version 1.x.
std::optional<int> sourceCount(DWORD _opcode)
{
    switch (_opcode)
    {
    case vs::NOP:
        return 0;
    case vs::MOV:
    case vs::RCP:
    case vs::RSQ:
    case vs::EXP:
    case vs::LOG:
    case vs::LIT:
    case vs::FRC:
    case vs::EXPP:
    case vs::LOGP:
        return 1;
    case vs::ADD:
    case vs::SUB:
    case vs::MUL:
    case vs::DP3:
    case vs::DP4:
    case vs::MIN:
    case vs::MAX:
    case vs::SLT:
    case vs::SGE:
    case vs::DST:
    case vs::M4x4:
    case vs::M4x3:
    case vs::M3x4:
    case vs::M3x3:
    case vs::M3x2:
        return 2;
    case vs::MAD:
        return 3;
    default:
        return std::nullopt;
    }
}

/// Rows a matrix instruction reads from consecutive registers of its second source.
int matrixRows(DWORD _opcode)
{
    switch (_opcode)
    {
    case vs::M4x4:
    case vs::M3x4:
        return 4;
    case vs::M4x3:
    case vs::M3x3:
        return 3;
    case vs::M3x2:
        return 2;
    default:
        return 1;
    }
}

// Bits 28 to 30 of a parameter token select the register file; numberOf() gives the register
// within it.
DWORD fileOf(DWORD _token)
{
    return (_token >> 28) & 0x7u;
}

DWORD numberOf(DWORD _token)
{
    return _token & vs::REGISTER_MASK;
}

// Refuses what store() could not place, so store() can index its arrays without checking the
// number again.
bool isValidDestination(DWORD _opcode, DWORD _token)
{
    // Result modifiers and shifts are pixel-shader features; reserved bits must be clear.
    if ((_token & vs::PARAMETER) == 0 || (_token & 0x0FF0F800u) != 0)
        return false;
    const DWORD number = numberOf(_token);
    switch (fileOf(_token))
    {
    case vs::TEMP:
        return number < vs::TEMPS;
    case vs::ADDRESS:
        // The address register is a single one, and only mov may write it.
        return number == 0 && _opcode == vs::MOV;
    case vs::RASTER:
        // Raster registers are 0 for position, 1 for fog and 2 for point size, as store() maps
        // them.
        return number < 3;
    case vs::COLOUR:
        return number < vs::COLOURS;
    case vs::TEXTURE:
        return number < vs::TEXTURES;
    default:
        return false;
    }
}

// _rows is the number of consecutive registers the instruction will read from this source, 1
// unless it is the matrix operand.
bool isValidSource(DWORD _token, int _rows)
{
    if ((_token & vs::PARAMETER) == 0 || (_token & 0x0000D800u) != 0)
        return false;
    const DWORD modifier = _token & vs::MODIFIER_MASK;
    // Negation is the only source modifier fetch() carries out, so the others are refused here.
    if (modifier != 0 && modifier != vs::NEGATE)
        return false;
    const bool relative = (_token & vs::RELATIVE) != 0;
    const DWORD number = numberOf(_token);
    // The last row must fit too: a four-row matrix starting at register 5 needs register 8 to
    // exist.
    const DWORD last = number + static_cast<DWORD>(_rows) - 1;
    switch (fileOf(_token))
    {
    case vs::TEMP:
        return !relative && last < vs::TEMPS;
    case vs::INPUT:
        return !relative && last < vs::INPUTS;
    case vs::CONST:
        // A relative read is checked against the registers when it runs.
        return relative || last < vs::CONSTANTS;
    default:
        return false;
    }
}

float readFloat(const std::uint8_t* _at)
{
    float value = 0.0f;
    std::memcpy(&value, _at, sizeof value);
    return value;
}

tFloat4 readInput(const std::uint8_t* _at, DWORD _type)
{
    // Components the type does not supply keep these defaults, so a FLOAT3 position gets w = 1.
    tFloat4 value{0.0f, 0.0f, 0.0f, 1.0f};
    switch (_type)
    {
    // The float cases fall through from the widest down: FLOAT3 enters at z, then fills y and x,
    // and leaves w alone.
    case D3DVSDT_FLOAT4:
        value[3] = readFloat(_at + 12);
        [[fallthrough]];
    case D3DVSDT_FLOAT3:
        value[2] = readFloat(_at + 8);
        [[fallthrough]];
    case D3DVSDT_FLOAT2:
        value[1] = readFloat(_at + 4);
        [[fallthrough]];
    case D3DVSDT_FLOAT1:
        value[0] = readFloat(_at);
        break;
    case D3DVSDT_D3DCOLOR: // bytes blue, green, red, alpha
        value = {_at[2] / 255.0f, _at[1] / 255.0f, _at[0] / 255.0f, _at[3] / 255.0f};
        break;
    case D3DVSDT_UBYTE4:
        // Byte and short inputs keep their integer values, 0 to 255 for bytes; only D3DCOLOR is
        // scaled to 0..1.
        value = {float(_at[0]), float(_at[1]), float(_at[2]), float(_at[3])};
        break;
    case D3DVSDT_SHORT4:
    case D3DVSDT_SHORT2:
        for (int i = 0; i < (_type == D3DVSDT_SHORT4 ? 4 : 2); ++i)
        {
            std::int16_t part = 0;
            std::memcpy(&part, _at + 2 * i, sizeof part);
            value[i] = part;
        }
        break;
    default:
        break;
    }
    return value;
}

float dot3(const tFloat4& _a, const tFloat4& _b)
{
    return _a[0] * _b[0] + _a[1] * _b[1] + _a[2] * _b[2];
}

float dot4(const tFloat4& _a, const tFloat4& _b)
{
    return dot3(_a, _b) + _a[3] * _b[3];
}

float reciprocal(float _x)
{
    // Zero is not handled apart: the division gives an infinity with the sign of that zero.
    return _x == 1.0f ? 1.0f : 1.0f / _x;
}

/// The registers of one run.
struct sMachine
{
    const std::uint8_t* vertex = nullptr;
    const float* constants = nullptr;
    DWORD constant_count = 0;
    std::array<tFloat4, vs::INPUTS> inputs{};
    std::array<tFloat4, vs::TEMPS> temps{};
    int address = 0;
    sShaderOutput* out = nullptr;

    // Reads a source operand: picks the register, then applies the swizzle, then the sign. _row
    // steps through the registers of a matrix operand and is 0 for the others.
    tFloat4 fetch(DWORD _token, DWORD _row) const
    {
        const DWORD number = numberOf(_token) + _row;
        tFloat4 raw{};
        switch (fileOf(_token))
        {
        case vs::TEMP:
            raw = temps[number];
            break;
        case vs::INPUT:
            raw = inputs[number];
            break;
        case vs::CONST:
        {
            // An address out of the register file reads zero, as the reference device does.
            const std::int64_t index =
                std::int64_t{number} + ((_token & vs::RELATIVE) != 0 ? std::int64_t{address} : 0);
            // Worked out in 64 bits and checked for each row, so a matrix read that runs over the
            // end gets zeros only for the rows outside.
            if (index >= 0 && index < std::int64_t{constant_count})
                std::memcpy(raw.data(), constants + index * 4, sizeof raw);
            else
                raw = {0.0f, 0.0f, 0.0f, 0.0f};
            break;
        }
        default:
            break;
        }
        tFloat4 value{};
        // Each result component has a two-bit selector, x in the lowest bits. Selector bits 0xE4
        // give 0, 1, 2, 3 and leave the order as it is; 0xFF copies w into all four.
        for (int i = 0; i < 4; ++i)
            value[i] = raw[(_token >> (vs::SWIZZLE_SHIFT + 2 * i)) & 3u];
        if ((_token & vs::MODIFIER_MASK) == vs::NEGATE)
            for (float& part : value)
                part = -part;
        return value;
    }

    // Writes a result to its destination; components outside the write mask keep their earlier
    // value.
    void store(DWORD _token, const tFloat4& _value)
    {
        const DWORD number = numberOf(_token);
        if (fileOf(_token) == vs::ADDRESS)
        {
            const float x = std::floor(_value[0]);
            // The address is rounded down, so -0.5 becomes -1. The clamp comes before the cast
            // because converting a float outside int's range is undefined; NaN and infinities
            // become 0.
            address = std::isfinite(x) ? static_cast<int>(std::clamp(x, -65536.0f, 65536.0f)) : 0;
            return;
        }
        tFloat4* target = nullptr;
        switch (fileOf(_token))
        {
        case vs::TEMP:
            target = &temps[number];
            break;
        case vs::RASTER:
            if (number == 0)
                target = &out->position;
            else
            {
                // oFog and oPts take the x component only.
                if ((_token & (1u << vs::WRITE_SHIFT)) != 0)
                    (number == 1 ? out->fog : out->point_size) = _value[0];
                return;
            }
            break;
        case vs::COLOUR:
            target = &out->colours[number];
            break;
        case vs::TEXTURE:
            target = &out->textures[number];
            break;
        default:
            return;
        }
        for (int i = 0; i < 4; ++i)
            if ((_token & (1u << (vs::WRITE_SHIFT + i))) != 0)
                (*target)[i] = _value[i];
    }
};

tFloat4 splat(float _x)
{
    return {_x, _x, _x, _x};
}
} // namespace

// Returns a shader only when every token was understood. _declaration must be readable up to its
// end token or MAX_DECLARATION tokens, and _function for _function_tokens tokens.
std::optional<cVertexShader> cVertexShader::create(const DWORD* _declaration, const DWORD* _function,
                                                   std::size_t _function_tokens)
{
    if (_declaration == nullptr || _function == nullptr)
        return std::nullopt;
    cVertexShader shader;
    bool stream0 = false;
    std::array<bool, vs::INPUTS> declared{};
    for (std::size_t i = 0;; ++i)
    {
        if (i >= MAX_DECLARATION)
            return std::nullopt;
        const DWORD token = _declaration[i];
        if (token == D3DVSD_END())
            break;
        // The top four bits tell the token kinds apart. Only stream and register tokens are
        // accepted, and a stream token must come before the first register.
        if ((token & 0xF0000000u) == D3DVSD_STREAM(0))
        {
            stream0 = (token & 0x0FFFFFFFu) == 0;
            if (!stream0)
                return std::nullopt; // one stream is all the engine binds
            continue;
        }
        if ((token & 0xF0000000u) != D3DVSD_REG(0, 0) || !stream0 || (token & 0x0FF0FFE0u) != 0)
            return std::nullopt;
        const DWORD reg = token & 0x1Fu;
        const DWORD type = (token >> 16) & 0xFu;
        const std::optional<UINT> size = inputSize(type);
        // A register declared twice is refused, since the second load would overwrite the first in
        // run().
        if (!size || reg >= vs::INPUTS || declared[reg])
            return std::nullopt;
        declared[reg] = true;
        // Inputs are packed in declaration order: the offset is the size so far, so a FLOAT3 puts
        // the next input 12 bytes further on.
        shader.m_inputs.push_back({reg, type, shader.m_vertex_size});
        shader.m_vertex_size += *size;
    }
    if (shader.m_inputs.empty())
        return std::nullopt;

    const std::size_t limit = std::min(_function_tokens, MAX_FUNCTION);
    // Every read checks the bound first: a comment's length or an instruction's operands may run past it.
    std::size_t at = 0;
    const auto next = [&](DWORD& _token)
    {
        if (at >= limit)
            return false;
        _token = _function[at++];
        return true;
    };
    DWORD version = 0;
    if (!next(version) || (version != vs::VERSION_1_0 && version != vs::VERSION_1_1))
        return std::nullopt;
    while (true)
    {
        DWORD token = 0;
        if (!next(token))
            return std::nullopt;
        if (token == vs::END)
            break;
        const DWORD opcode = token & 0xFFFFu;
        if (opcode == vs::COMMENT)
        {
            const std::size_t length = (token >> 16) & 0x7FFFu;
            // next() keeps at within limit, so this subtraction cannot wrap, and the comparison
            // needs no sum that might.
            if (length > limit - at)
                return std::nullopt;
            at += length;
            continue;
        }
        const std::optional<int> sources = sourceCount(opcode);
        // The upper half of an instruction token must be clear. The count covers stored
        // instructions, so nops use up no room.
        if (!sources || (token & 0xFFFF0000u) != 0 || shader.m_code.size() >= vs::MAX_INSTRUCTIONS)
            return std::nullopt;
        sInstruction instruction;
        instruction.opcode = opcode;
        // Nops are dropped here, which lets run() assume that each instruction has a destination
        // and a first source.
        if (opcode == vs::NOP)
            continue;
        if (!next(instruction.destination) || !isValidDestination(opcode, instruction.destination))
            return std::nullopt;
        for (int s = 0; s < *sources; ++s)
        {
            DWORD source = 0;
            // Only the second source of a matrix instruction covers several registers, so only it
            // is checked with the row count.
            if (!next(source) || !isValidSource(source, s == 1 ? matrixRows(opcode) : 1))
                return std::nullopt;
            instruction.sources[s] = source;
        }
        shader.m_code.push_back(instruction);
    }
    return shader;
}

// _vertex must hold the bytes of all declared inputs, and _constants four floats for each of
// _constant_count registers.
void cVertexShader::run(const std::uint8_t* _vertex, const float* _constants, DWORD _constant_count,
                        sShaderOutput& _out) const
{
    sMachine machine;
    machine.vertex = _vertex;
    machine.constants = _constants;
    // Constants the caller did not supply lie past this count and read as zero in fetch().
    machine.constant_count = std::min(_constant_count, vs::CONSTANTS);
    machine.out = &_out;
    // Cleared first, so outputs this shader does not write cannot keep values from the vertex
    // before.
    _out = sShaderOutput{};
    // Registers the declaration leaves out read as 0, 0, 0, 1 instead of all zeros.
    for (tFloat4& input : machine.inputs)
        input = {0.0f, 0.0f, 0.0f, 1.0f};
    for (const sShaderInput& input : m_inputs)
        machine.inputs[input.reg] = readInput(_vertex + input.offset, input.type);

    for (const sInstruction& instruction : m_code)
    {
        const DWORD op = instruction.opcode;
        const tFloat4 a = machine.fetch(instruction.sources[0], 0);
        tFloat4 b{};
        tFloat4 c{};
        // The optional holds a value for each stored opcode, because create() refused those
        // without one.
        const int sources = *sourceCount(op);
        // A matrix operand is left out here and fetched row by row in its own case.
        if (sources >= 2 && matrixRows(op) == 1)
            b = machine.fetch(instruction.sources[1], 0);
        if (sources >= 3)
            c = machine.fetch(instruction.sources[2], 0);
        tFloat4 r{0.0f, 0.0f, 0.0f, 0.0f};
        const float scalar = a[3]; // scalar instructions read the swizzled w (a replicate swizzle fills it)
        switch (op)
        {
        case vs::MOV:
            r = a;
            break;
        case vs::ADD:
        case vs::SUB:
        case vs::MUL:
        case vs::MAD:
        case vs::MIN:
        case vs::MAX:
        case vs::SLT:
        case vs::SGE:
            for (int i = 0; i < 4; ++i)
            {
                switch (op)
                {
                case vs::ADD:
                    r[i] = a[i] + b[i];
                    break;
                case vs::SUB:
                    r[i] = a[i] - b[i];
                    break;
                case vs::MUL:
                    r[i] = a[i] * b[i];
                    break;
                case vs::MAD:
                    r[i] = a[i] * b[i] + c[i];
                    break;
                case vs::MIN:
                    r[i] = std::min(a[i], b[i]);
                    break;
                case vs::MAX:
                    r[i] = std::max(a[i], b[i]);
                    break;
                case vs::SLT:
                    // slt and sge both give 0 when either operand is NaN, as both comparisons
                    // fail.
                    r[i] = a[i] < b[i] ? 1.0f : 0.0f;
                    break;
                default:
                    r[i] = a[i] >= b[i] ? 1.0f : 0.0f;
                    break;
                }
            }
            break;
        case vs::RCP:
            r = splat(reciprocal(scalar));
            break;
        case vs::RSQ:
            // The sign is dropped before the root, so 4 and -4 both give 0.5; zero gives infinity.
            r = splat(reciprocal(std::sqrt(std::fabs(scalar))));
            break;
        case vs::DP3:
            r = splat(dot3(a, b));
            break;
        case vs::DP4:
            r = splat(dot4(a, b));
            break;
        case vs::EXP:
            r = splat(std::exp2(scalar));
            break;
        case vs::EXPP:
            // For 2.5 this gives 4, the power of the whole part, then the fraction 0.5, the full
            // power of about 5.66, and 1.
            r = {std::exp2(std::floor(scalar)), scalar - std::floor(scalar), std::exp2(scalar), 1.0f};
            break;
        case vs::LOG:
            // Logarithms use the absolute value, and zero is given its negative infinity directly.
            r = splat(scalar == 0.0f ? -std::numeric_limits<float>::infinity() : std::log2(std::fabs(scalar)));
            break;
        case vs::LOGP:
            if (scalar == 0.0f)
                r = splat(-std::numeric_limits<float>::infinity());
            else
            {
                int exponent = 0;
                const float mantissa = std::frexp(std::fabs(scalar), &exponent); // in [0.5, 1)
                // frexp's mantissa starts at 0.5, so it is doubled and the exponent lowered by
                // one: 10 comes as 0.625 and 4, and leaves as 3 and 1.25, with the full logarithm
                // of about 3.32 in z.
                r = {float(exponent - 1), mantissa * 2.0f, std::log2(std::fabs(scalar)), 1.0f};
            }
            break;
        case vs::LIT:
        {
            const float power = std::clamp(a[3], -128.0f, 128.0f);
            // Lighting factors: x of the source is the diffuse term, y the specular base and w its
            // power. Source x 0.5, y 0.5, w 2 gives 1, 0.5, 0.25, 1; an x of zero or less turns
            // the specular term off whatever y holds.
            r = {1.0f, std::max(a[0], 0.0f), a[0] > 0.0f ? std::pow(std::max(a[1], 0.0f), power) : 0.0f, 1.0f};
            break;
        }
        case vs::DST:
            // Builds a distance vector: with d * d in y and z of the first source and 1 / d in y
            // and w of the second, the result is 1, d, d * d, 1 / d.
            r = {1.0f, a[1] * b[1], a[2], b[3]};
            break;
        case vs::FRC:
            for (int i = 0; i < 4; ++i)
                r[i] = a[i] - std::floor(a[i]);
            break;
        case vs::M4x4:
        case vs::M4x3:
        case vs::M3x4:
        case vs::M3x3:
        case vs::M3x2:
        {
            const bool four = op == vs::M4x4 || op == vs::M4x3;
            for (int row = 0; row < matrixRows(op); ++row)
            {
                const tFloat4 m = machine.fetch(instruction.sources[1], static_cast<DWORD>(row));
                // Each row yields one component; those past the last row stay 0, and the write
                // mask decides whether they are stored.
                r[row] = four ? dot4(a, m) : dot3(a, m);
            }
            break;
        }
        default:
            break;
        }
        // Stored only after all sources and matrix rows are read, so an instruction may write a
        // register it also reads.
        machine.store(instruction.destination, r);
    }
}
} // namespace Platform::detail
