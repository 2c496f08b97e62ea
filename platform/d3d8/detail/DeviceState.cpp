/*
 * Fills in the state a new or reset device starts from and decides which state numbers the device
 * accepts. The range checks double as bounds checks, since render and stage states index fixed
 * arrays directly.
 */
#include "platform/d3d8/detail/DeviceState.h"

namespace Platform::detail
{
namespace
{
const D3DMATRIX identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

// Both arrays are zeroed by their member initialisers, so a state not named here starts at 0. The
// device replaces the depth-test value afterwards to suit its own depth buffer.
sDeviceState::sDeviceState()
{
    render[D3DRS_ZENABLE] = 1;
    render[D3DRS_FILLMODE] = D3DFILL_SOLID;
    render[D3DRS_ZWRITEENABLE] = 1;
    render[D3DRS_ALPHATESTENABLE] = 0;
    render[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    render[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    render[D3DRS_CULLMODE] = D3DCULL_CCW;
    render[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    render[D3DRS_ALPHAREF] = 0;
    render[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    render[D3DRS_DITHERENABLE] = 0;
    render[D3DRS_ALPHABLENDENABLE] = 0;
    render[D3DRS_STENCILENABLE] = 0;
    render[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    render[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    render[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    render[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    render[D3DRS_STENCILREF] = 0;
    render[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    render[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    render[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    render[D3DRS_LIGHTING] = 1;
    render[D3DRS_AMBIENT] = 0;
    render[D3DRS_VERTEXBLEND] = D3DVBF_DISABLE;
    render[D3DRS_INDEXEDVERTEXBLENDENABLE] = 0;
    render[D3DRS_BLENDOP] = D3DBLENDOP_ADD;

    // Only stage 0 is active: it multiplies the texture colour by the current colour and takes
    // alpha from the texture alone. Each stage reads the texture coordinate set of its own number,
    // so stage 3 uses set 3.
    for (DWORD i = 0; i < TEXTURE_STAGES; ++i)
    {
        auto& s = stage[i];
        const bool first = i == 0;
        s[D3DTSS_COLOROP] = first ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = first ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = i;
        s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    }
}

// Returns a reference, either into the map or to the shared identity matrix. Copy it if it must
// outlive a change of the state, because replacing the state can remove the entry.
const D3DMATRIX& sDeviceState::transform(D3DTRANSFORMSTATETYPE _state) const
{
    const auto found = transforms.find(_state);
    return found == transforms.end() ? identity : found->second;
}

bool isValidRenderState(D3DRENDERSTATETYPE _state)
{
    return _state >= D3DRS_ZENABLE && _state < D3DRS_COUNT;
}

bool isValidStageState(D3DTEXTURESTAGESTATETYPE _type)
{
    return _type >= D3DTSS_COLOROP && _type < D3DTSS_COUNT;
}

bool isValidTransform(D3DTRANSFORMSTATETYPE _state)
{
    // World matrices form a run starting at D3DTS_WORLD; its end is exclusive, so the last one is
    // D3DTS_WORLD + MAX_WORLD_MATRICES - 1.
    return _state == D3DTS_VIEW || _state == D3DTS_PROJECTION ||
           (_state >= D3DTS_WORLD && _state < D3DTS_WORLD + MAX_WORLD_MATRICES);
}
} // namespace Platform::detail
