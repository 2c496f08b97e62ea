/*
 * Turns a mesh file held in memory into checked vertex and index bytes, then copies them into
 * device buffers. The format code picks the class, parse checks the part all formats share, and
 * the skinned class reads its bones from where parse stopped. Everything is checked before update
 * makes the buffers, so a bad file costs no device memory. The bytes stay in memory, which lets
 * update fill new buffers after preUpdate has released the old ones.
 */
#include "engine/graphics/Mesh.h"

#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ModelFile.h"
#include "platform/d3d8/Device.h"

#include <cstring>

namespace Engine
{
namespace
{
constexpr UInt MAX_VERTICES = 0x10000; // what 16-bit indices can address

// Bytes per vertex: position 12, normal 12, texture coordinates 8. The skinned format has 12 + 12
// for three weights + 4 bone indices + 12 + 8 = 48, and any code not named here gets that size
// too.
template <ULong _fvf> constexpr UInt vertexSizeOf()
{
    if constexpr (_fvf == FVF_MESH_NORMAL_TEX)
        return 32;
    else if constexpr (_fvf == FVF_MESH_TEX)
        return 20;
    else if constexpr (_fvf == FVF_MESH_NORMAL)
        return 24;
    else
        return 48;
}

constexpr UInt BONE_INDICES_OFFSET = 24; // in a skinned vertex: after position and three weights
} // namespace

iMesh* iMesh::create(const String& _name)
{
    TRACE_BEGIN
    const std::vector<char> source = readWholeFile(_name);
    return createFromMemory(_name, source.data(), source.size());
    TRACE_END("iMesh * iMesh::create(const String& name)")
}

iMesh* iMesh::createFromMemory(const String& _name, const char* _source, ULong _source_size)
{
    // The size is tested first, so a file under 4 bytes is refused without being read; the format
    // code likewise needs 8 bytes.
    if (_source_size < 4 || readU32(_source) != MODEL_SENTINEL)
        throw String("Invalid mesh format. File:" + _name);
    if (_source_size < 8)
        throw String("Undefined vertex format. Resource:" + _name);
    // Errors thrown while parsing are bare texts without a file name; the handler passes the
    // mesh's name along with them.
    try
    {
        switch (readU32(_source + 4))
        {
        case FVF_MESH_NORMAL_TEX:
            return new cMesh<FVF_MESH_NORMAL_TEX>(_name, _source, _source_size);
        case FVF_MESH_TEX:
            return new cMesh<FVF_MESH_TEX>(_name, _source, _source_size);
        case FVF_MESH_NORMAL:
            return new cMesh<FVF_MESH_NORMAL>(_name, _source, _source_size);
        case FVF_MESH_SKINNED:
            return new cAniMesh<FVF_MESH_SKINNED>(_name, _source, _source_size);
        default:
            break;
        }
    }
    catch (...)
    {
        rethrowTraced(("mesh \"" + _name + "\"").c_str());
    }
    throw String("Undefined vertex format. Resource:" + _name);
}

template <ULong _fvf>
cMesh<_fvf>::cMesh(const String& _name, const char* _source, ULong _source_size) : iMesh(_name)
{
    TRACE_BEGIN
    parse(_source, _source_size);
    update();
    TRACE_END("cMesh::cMesh(const String& name, const char* source, ULong source_size)")
}

template <ULong _fvf>
cMesh<_fvf>::cMesh(const String& _name, const char* _source, ULong _source_size, sDeferBuffers) : iMesh(_name)
{
    // No buffers are made here. Once this constructor is done, a throw from the derived one still
    // runs ~cMesh.
    TRACE_BEGIN
    parse(_source, _source_size);
    TRACE_END("cMesh::cMesh(const String& name, const char* source, ULong source_size)")
}

template <ULong _fvf> ULong cMesh<_fvf>::parse(const char* _source, ULong _source_size)
{
    cModelReader reader(_source, _source_size);
    reader.expectSentinel();
    reader.skip(4); // the format code, already dispatched on
    // The counts are held in 64 bits so the sizes below cannot wrap: 4294967295 indices need
    // 8589934590 bytes, more than 32 bits hold, and copy must see that true size to refuse it.
    const std::uint64_t vertices = reader.readU32();
    const std::uint64_t indices = reader.readU32();
    reader.expectSentinel();
    if (vertices > MAX_VERTICES)
        throw "Too many vertices for 16-bit indices";
    // Indices beyond a multiple of three are not read: a count of 10 gives 3 triangles and 18
    // bytes, and the sentinel must follow right there.
    const std::uint64_t triangles = indices / 3;
    reader.copy(vertices * vertexSizeOf<_fvf>(), m_vertexData);
    reader.expectSentinel();
    reader.copy(triangles * 6, m_indexData);
    reader.expectSentinel();
    // Each index is two bytes, low byte first, and must be below the vertex count, so that no
    // triangle reaches outside the vertex buffer.
    for (std::size_t i = 0; i < m_indexData.size(); i += 2)
        if (std::uint64_t{m_indexData[i] | (UInt{m_indexData[i + 1]} << 8)} >= vertices)
            throw "Mesh index out of range";
    m_verticesCount = static_cast<UInt>(vertices);
    m_trianglesCount = static_cast<UInt>(triangles);
    m_partEnd = reader.position();
    return m_partEnd;
}

template <ULong _fvf> cMesh<_fvf>::~cMesh() noexcept(false)
{
    releaseBuffers();
}

template <ULong _fvf> UInt cMesh<_fvf>::getVertexSize() const
{
    return vertexSizeOf<_fvf>();
}

template <ULong _fvf> void cMesh<_fvf>::releaseBuffers()
{
    if (m_vertexBuffer)
        m_vertexBuffer->Release();
    if (m_indexBuffer)
        m_indexBuffer->Release();
    // Cleared pointers make a second call do nothing, as when preUpdate is followed by update or
    // the destructor.
    m_vertexBuffer = nullptr;
    m_indexBuffer = nullptr;
}

template <ULong _fvf> void cMesh<_fvf>::preUpdate()
{
    releaseBuffers();
}

template <ULong _fvf> void cMesh<_fvf>::update()
{
    TRACE_BEGIN
    releaseBuffers(); // an update without preUpdate must not leak the old buffers
    iGraphicsResources* graphics = iGraphicsResources::getInstance();
    if (!graphics)
        throw "No graphics device for the mesh buffers";
    // Sized in indices, not bytes: three for each triangle, two bytes each, which equals
    // m_indexData.size().
    graphics->getResource(m_trianglesCount * 3, m_indexBuffer, RLT_MANAGED);
    graphics->getResource(m_verticesCount, vertexSizeOf<_fvf>(), _fvf, m_vertexBuffer, RLT_MANAGED);
    std::uint8_t* data = nullptr;
    // Empty data is skipped, since a lock size of 0 means the whole buffer in Direct3D 8. If the
    // lock fails the buffer is left unfilled and nothing is thrown.
    if (!m_vertexData.empty() && Platform::SUCCEEDED(m_vertexBuffer->Lock(0, static_cast<UInt>(m_vertexData.size()),
                                                                          &data, Platform::D3DLOCK_NOSYSLOCK)))
    {
        std::memcpy(data, m_vertexData.data(), m_vertexData.size());
        m_vertexBuffer->Unlock();
    }
    if (!m_indexData.empty() && Platform::SUCCEEDED(m_indexBuffer->Lock(0, static_cast<UInt>(m_indexData.size()),
                                                                        &data, Platform::D3DLOCK_NOSYSLOCK)))
    {
        std::memcpy(data, m_indexData.data(), m_indexData.size());
        m_indexBuffer->Unlock();
    }
    TRACE_END("void cMesh::update()")
}

template <ULong _fvf>
cAniMesh<_fvf>::cAniMesh(const String& _name, const char* _source, ULong _source_size)
    : cMesh<_fvf>(_name, _source, _source_size, typename cMesh<_fvf>::sDeferBuffers{})
{
    TRACE_BEGIN
    // The mesh part was checked by the base; the bones follow its last sentinel. The device buffers
    // are made once the whole file is known to be sound.
    cModelReader reader(_source, _source_size);
    reader.skip(this->partEnd());
    const std::uint64_t bones = reader.readU32();
    // Checked before the resize, so a damaged count throws instead of asking for a huge
    // allocation. A matrix is 16 floats, so 20 bones need 1280 bytes.
    reader.require(bones * 64);
    m_bones.resize(static_cast<std::size_t>(bones));
    for (Matrix4& bone : m_bones)
        reader.readMatrix(bone);
    reader.expectSentinel();
    const std::vector<Byte>& vertices = this->vertexData();
    // Visits bytes 24 to 27 of each 48-byte vertex, then 72 to 75, and so on. All four indices
    // must name a bone, even one whose weight is zero.
    for (std::size_t at = BONE_INDICES_OFFSET; at < vertices.size(); at += vertexSizeOf<_fvf>())
        for (std::size_t k = 0; k < 4; ++k)
            if (vertices[at + k] >= bones)
                throw "Bone index out of range";
    // One zeroed record per vertex, kept apart from the vertex bytes that update copies to the
    // device.
    m_vertices.resize(this->getVerticesCount());
    this->update();
    TRACE_END("cAniMesh::cAniMesh(const String& name, const char* source, ULong source_size)")
}

template <ULong _fvf> void* cAniMesh<_fvf>::getVertex(UInt _index)
{
    return _index < m_vertices.size() ? m_vertices[_index].data() : nullptr;
}

// The template bodies exist only in this source, so each format needs its line here and a matching
// extern declaration in the header. A new format also needs a size in vertexSizeOf and a case in
// createFromMemory.
template class cMesh<FVF_MESH_NORMAL_TEX>;
template class cMesh<FVF_MESH_TEX>;
template class cMesh<FVF_MESH_NORMAL>;
template class cMesh<FVF_MESH_SKINNED>;
template class cAniMesh<FVF_MESH_SKINNED>;
} // namespace Engine
