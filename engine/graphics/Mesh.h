#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/files/Resource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Platform
{
class IDirect3DVertexBuffer8;
class IDirect3DIndexBuffer8;
} // namespace Platform

namespace Engine
{
/// Indexed triangles of one vertex format, kept in memory and in a device vertex and index buffer. All
/// mesh files share one layout: "srat", the format code, the vertex and index counts, "srat", the
/// vertices, "srat", the 16-bit indices, "srat"; the skinned format adds its bone matrices and "srat".
class iMesh : public iResource
{
public:
    static constexpr Int resourceType = RT_MESH;

    /// Reads the named file and makes the mesh of its format; throws naming the file when it is not one.
    static iMesh* create(const String& _name);
    /// Makes the mesh of the format a whole mesh file held in memory names; _name becomes its name.
    static iMesh* createFromMemory(const String& _name, const char* _source, ULong _source_size);

    Int getType() const override { return RT_MESH; }
    virtual const ULong& getFVF() const = 0;
    virtual Platform::IDirect3DVertexBuffer8* getVertexBuffer() const = 0;
    virtual Platform::IDirect3DIndexBuffer8* getIndexBuffer() const = 0;
    virtual UInt getTrianglesCount() const = 0;
    virtual UInt getVerticesCount() const = 0;
    virtual UInt getVertexSize() const = 0;
    /// The bind-pose bone matrices of a skinned mesh; null for the others.
    virtual const std::vector<Matrix4>* getBones() const = 0;
    /// The address of vertex record _index of a skinned mesh (32 bytes each); null for the others.
    virtual void* getVertex(UInt _index) = 0;

protected:
    explicit iMesh(const String& _name) : iResource(_name) {}
};

/// A mesh of the static format _fvf: 0x112 (position, normal, texture coordinates), 0x102 (position,
/// texture coordinates) or 0x12 (position, normal); 0x111C is the skinned base.
template <ULong _fvf> class cMesh : public iMesh
{
public:
    /// Parses a whole mesh file held in memory and makes the device buffers.
    cMesh(const String& _name, const char* _source, ULong _source_size);
    ~cMesh() noexcept(false) override;

    void preUpdate() override;
    void update() override;
    const ULong& getFVF() const override { return m_fvf; }
    Platform::IDirect3DVertexBuffer8* getVertexBuffer() const override { return m_vertexBuffer; }
    Platform::IDirect3DIndexBuffer8* getIndexBuffer() const override { return m_indexBuffer; }
    UInt getTrianglesCount() const override { return m_trianglesCount; }
    UInt getVerticesCount() const override { return m_verticesCount; }
    UInt getVertexSize() const override;
    const std::vector<Matrix4>* getBones() const override { return nullptr; }
    void* getVertex(UInt) override { return nullptr; }

protected:
    struct sDeferBuffers
    {
    };
    /// Parses the mesh part only; the derived class checks the rest and then calls update.
    cMesh(const String& _name, const char* _source, ULong _source_size, sDeferBuffers);
    /// Reads the mesh part; returns the offset after its last sentinel.
    ULong parse(const char* _source, ULong _source_size);
    void releaseBuffers();
    const std::vector<Byte>& vertexData() const { return m_vertexData; }
    /// The offset just after the mesh part's last sentinel.
    ULong partEnd() const { return m_partEnd; }

private:
    Platform::IDirect3DVertexBuffer8* m_vertexBuffer = nullptr;
    Platform::IDirect3DIndexBuffer8* m_indexBuffer = nullptr;
    UInt m_trianglesCount = 0;
    UInt m_verticesCount = 0;
    std::vector<Byte> m_indexData;
    std::vector<Byte> m_vertexData;
    ULong m_fvf = _fvf;
    ULong m_partEnd = 0;
};

/// A skinned mesh: the mesh part of format _fvf (0x111C) followed by its bind-pose bone matrices.
template <ULong _fvf> class cAniMesh : public cMesh<_fvf>
{
public:
    cAniMesh(const String& _name, const char* _source, ULong _source_size);

    const std::vector<Matrix4>* getBones() const override { return &m_bones; }
    void* getVertex(UInt _index) override;

    static constexpr UInt VERTEX_RECORD_SIZE = 32;

private:
    std::vector<Matrix4> m_bones;
    std::vector<std::array<Byte, VERTEX_RECORD_SIZE>> m_vertices;
};

/// The mesh formats the loader knows.
constexpr ULong FVF_MESH_NORMAL_TEX = 0x112;
constexpr ULong FVF_MESH_TEX = 0x102;
constexpr ULong FVF_MESH_NORMAL = 0x12;
constexpr ULong FVF_MESH_SKINNED = 0x111C;

extern template class cMesh<FVF_MESH_NORMAL_TEX>;
extern template class cMesh<FVF_MESH_TEX>;
extern template class cMesh<FVF_MESH_NORMAL>;
extern template class cMesh<FVF_MESH_SKINNED>;
extern template class cAniMesh<FVF_MESH_SKINNED>;
} // namespace Engine
