#pragma once
#include "platform/d3d8/Device.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Vertex shaders run on the CPU, as software vertex processing does: the function tokens of a compiled
// vertex shader (version 1.0 or 1.1) are checked once when the shader is made and then interpreted for
// every vertex a draw reads.

namespace Platform::detail
{
using tFloat4 = std::array<float, 4>;

/// Register files and token values of the version 1.x vertex shader format.
namespace vs
{
constexpr DWORD VERSION_1_0 = 0xFFFE0100u;
constexpr DWORD VERSION_1_1 = 0xFFFE0101u;
constexpr DWORD END = 0x0000FFFFu;
constexpr DWORD COMMENT = 0xFFFEu; // opcode of a comment; its length in DWORDs is in bits 16 to 30

enum eOpcode : DWORD
{
    NOP = 0,
    MOV = 1,
    ADD = 2,
    SUB = 3,
    MAD = 4,
    MUL = 5,
    RCP = 6,
    RSQ = 7,
    DP3 = 8,
    DP4 = 9,
    MIN = 10,
    MAX = 11,
    SLT = 12,
    SGE = 13,
    EXP = 14,
    LOG = 15,
    LIT = 16,
    DST = 17,
    FRC = 19,
    M4x4 = 20,
    M4x3 = 21,
    M3x4 = 22,
    M3x3 = 23,
    M3x2 = 24,
    EXPP = 78,
    LOGP = 79,
};

enum eRegister : DWORD
{
    TEMP = 0,    // r0 to r11
    INPUT = 1,   // v0 to v15
    CONST = 2,   // c0 to c95
    ADDRESS = 3, // a0
    RASTER = 4,  // oPos, oFog, oPts
    COLOUR = 5,  // oD0, oD1
    TEXTURE = 6, // oT0 to oT7
};

constexpr DWORD TEMPS = 12;
constexpr DWORD INPUTS = 16;
constexpr DWORD COLOURS = 2;
constexpr DWORD TEXTURES = 8;
constexpr DWORD CONSTANTS = 96;
constexpr DWORD MAX_INSTRUCTIONS = 128;

/// Parameter tokens: bit 31 set, register number in bits 0 to 10, register file in bits 28 to 30.
constexpr DWORD PARAMETER = 0x80000000u;
constexpr DWORD REGISTER_MASK = 0x7FFu;
constexpr DWORD RELATIVE = 0x2000u;            // source: c[a0.x + n]
constexpr DWORD SWIZZLE_SHIFT = 16;            // source: two bits per component
constexpr DWORD IDENTITY_SWIZZLE = 0xE4u << 16; // x, y, z, w
constexpr DWORD NEGATE = 0x01000000u;          // source modifier
constexpr DWORD MODIFIER_MASK = 0x0F000000u;
constexpr DWORD WRITE_SHIFT = 16; // destination: bits 16 to 19 enable x, y, z, w
constexpr DWORD WRITE_ALL = 0xFu << WRITE_SHIFT;

constexpr DWORD destination(eRegister _file, DWORD _number, DWORD _mask = WRITE_ALL)
{
    return PARAMETER | (static_cast<DWORD>(_file) << 28) | _mask | _number;
}
constexpr DWORD source(eRegister _file, DWORD _number, DWORD _swizzle = IDENTITY_SWIZZLE, DWORD _modifier = 0)
{
    return PARAMETER | (static_cast<DWORD>(_file) << 28) | _modifier | _swizzle | _number;
}
/// The swizzle that reads components _x, _y, _z, _w (0 to 3) into x, y, z, w.
constexpr DWORD swizzle(DWORD _x, DWORD _y, DWORD _z, DWORD _w)
{
    return (_x | (_y << 2) | (_z << 4) | (_w << 6)) << SWIZZLE_SHIFT;
}
} // namespace vs

/// What one vertex leaves in the output registers.
struct sShaderOutput
{
    tFloat4 position{0.0f, 0.0f, 0.0f, 1.0f}; // clip space: x and y in [-w, w], z in [0, w]
    std::array<tFloat4, vs::COLOURS> colours{{{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}}};
    std::array<tFloat4, vs::TEXTURES> textures{};
    float fog = 0.0f;
    float point_size = 0.0f;
};

/// One input register of the declaration and where its value lies in a vertex of stream 0.
struct sShaderInput
{
    DWORD reg = 0;
    DWORD type = 0; // D3DVSDT_*
    UINT offset = 0;
};

class cVertexShader
{
public:
    /// Checks the declaration (stream 0 only) and the function; nothing when either is not one this
    /// device can run.
    /// _function_tokens bounds how many tokens may be read: a function that does not end within them
    /// (a comment or an instruction running past them included) is refused.
    static std::optional<cVertexShader> create(const DWORD* _declaration, const DWORD* _function,
                                               std::size_t _function_tokens = UNBOUNDED);
    /// No bound but the end token (Direct3D's own contract).
    static constexpr std::size_t UNBOUNDED = static_cast<std::size_t>(-1);

    /// Bytes of one vertex of stream 0 as the declaration lays it out.
    UINT vertexSize() const { return m_vertex_size; }
    const std::vector<sShaderInput>& inputs() const { return m_inputs; }

    /// Runs the function on one vertex of stream 0 with the constant registers (4 floats each).
    void run(const std::uint8_t* _vertex, const float* _constants, DWORD _constant_count, sShaderOutput& _out) const;

private:
    struct sInstruction
    {
        DWORD opcode = 0;
        DWORD destination = 0;
        std::array<DWORD, 3> sources{};
    };

    cVertexShader() = default;

    std::vector<sShaderInput> m_inputs;
    UINT m_vertex_size = 0;
    std::vector<sInstruction> m_code;
};
} // namespace Platform::detail
