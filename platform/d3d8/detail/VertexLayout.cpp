/*
 * Decodes a flexible vertex format code into byte offsets and turns primitive counts into element
 * counts. The decoder walks the fields in their fixed memory order, with size serving as the
 * running offset: each field present starts at the current size and then adds its own. Both
 * functions return nothing instead of a partial answer.
 */
#include "platform/d3d8/detail/VertexLayout.h"

namespace Platform::detail
{
std::optional<sVertexLayout> layoutOfFvf(DWORD _fvf)
{
    constexpr DWORD known = D3DFVF_POSITION_MASK | 0x004 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR |
                            D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4;
    if ((_fvf & ~known) != 0)
        return std::nullopt;
    sVertexLayout layout;
    const DWORD position = _fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZ)
        layout.size = 12;
    else if (position == 0x004) // x, y, z, rhw
    {
        layout.size = 16;
        layout.transformed = true;
    }
    else if (position >= D3DFVF_XYZB1)
    {
        // The blended position codes go up in steps of 2, so D3DFVF_XYZB3 gives (10 - 6) / 2 + 1 =
        // 3 blend values and a size of 24.
        layout.blend_weights = (position - D3DFVF_XYZB1) / 2 + 1;
        layout.size = 12 + 4 * layout.blend_weights;
        layout.blend_indices = (_fvf & D3DFVF_LASTBETA_UBYTE4) != 0;
    }
    else
        return std::nullopt;
    if ((_fvf & D3DFVF_NORMAL) != 0)
    {
        layout.normal = layout.size;
        layout.size += 12;
    }
    if ((_fvf & D3DFVF_DIFFUSE) != 0)
    {
        layout.diffuse = layout.size;
        layout.size += 4;
    }
    if ((_fvf & D3DFVF_SPECULAR) != 0)
    {
        layout.specular = layout.size;
        layout.size += 4;
    }
    layout.texture_sets = (_fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field is four bits wide and can exceed the 8 offsets the array holds.
    if (layout.texture_sets > layout.texture.size())
        return std::nullopt;
    for (UINT i = 0; i < layout.texture_sets; ++i)
    {
        layout.texture[i] = layout.size;
        // Each set is two floats; codes asking for another coordinate size were refused by the
        // known mask.
        layout.size += 8;
    }
    return layout;
}

std::optional<UINT> elementsOfPrimitives(D3DPRIMITIVETYPE _type, UINT _primitives)
{
    // Worked out in 64 bits so that 3 * n cannot wrap before the range check.
    const std::uint64_t n = _primitives;
    std::uint64_t elements = 0;
    switch (_type)
    {
    case D3DPT_POINTLIST:
        elements = n;
        break;
    case D3DPT_LINELIST:
        elements = 2 * n;
        break;
    case D3DPT_LINESTRIP:
        elements = n + 1;
        break;
    case D3DPT_TRIANGLELIST:
        elements = 3 * n;
        break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        elements = n + 2;
        break;
    default:
        return std::nullopt;
    }
    if (elements > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<UINT>(elements);
}
} // namespace Platform::detail
