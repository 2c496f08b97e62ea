#pragma once
#include "engine/base/Types.h"

#include "platform/d3d8/Device.h"
#include "platform/d3dx8/Texture.h"

// The engine's own texture decoders: JNG and PNG through the JNG/MNG decoder, PVR (PVRTC) through its
// own. Every texture they make is A8R8G8B8 in the managed pool, belongs to the caller and is made on the
// graphics device (cGraphics must exist).
namespace Engine
{
/// True when the file image is a JNG, PNG or PVRTC file and its texture was made; false (nothing made)
/// for files of other kinds, which D3DX reads. Throws, naming the fault, when such a file cannot be
/// decoded or no texture can be made for it. _image_info's Width and Height become the image's size.
Bool getTexture(const void* _source, const ULong& _source_size, Platform::IDirect3DTexture8*& _res,
                Platform::D3DXIMAGE_INFO* _image_info);
/// The JNG path of getTexture without the signature test; throws when the data does not decode.
void getJNGTexture(const void* _source, const ULong& _source_size, Platform::IDirect3DTexture8*& _res,
                   Platform::D3DXIMAGE_INFO* _image_info);
} // namespace Engine
