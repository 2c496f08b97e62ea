// Feeds arbitrary bytes to the vertex shader checks as a shader file, bounded by its tokens as the
// shader resource hands it to the device (AddressSanitizer sees any read past them), then runs what was accepted on a vertex with
// arbitrary constants: relative reads, any swizzle and every opcode must stay inside their registers.
#include "platform/d3d8/detail/VertexShader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Platform;
    if (size == 0)
        return 0;
    static const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3),
                                        D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
                                        D3DVSD_REG(D3DVSDE_TEXCOORD0, D3DVSDT_FLOAT2), D3DVSD_END()};
    // Exactly the input's tokens (the last one padded), with nothing after them to read.
    std::vector<DWORD> tokens((size + 3) / 4, 0);
    std::memcpy(tokens.data(), data, size);
    const std::optional<detail::cVertexShader> shader =
        detail::cVertexShader::create(declaration, tokens.data(), tokens.size());
    if (!shader)
        return 0;
    // The constants and the vertex come from the input's own bytes, repeated.
    std::vector<float> constants(detail::vs::CONSTANTS * 4);
    std::vector<std::uint8_t> vertex(shader->vertexSize());
    for (std::size_t i = 0; i < constants.size() * 4; ++i)
        reinterpret_cast<std::uint8_t*>(constants.data())[i] = data[i % size];
    for (std::size_t i = 0; i < vertex.size(); ++i)
        vertex[i] = data[(i * 7) % size];
    detail::sShaderOutput out;
    shader->run(vertex.data(), constants.data(), detail::vs::CONSTANTS, out);
    return 0;
}
