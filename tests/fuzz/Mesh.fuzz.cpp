// Feeds arbitrary bytes to the mesh loader as a whole mesh file, then reads back what it built: the
// device buffers must hold exactly the counts the mesh reports.
#include "engine/base/Trace.h"
#include "engine/graphics/Mesh.h"
#include "tests/fuzz/ModelFakes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static cFuzzGraphicsResources* graphics = new cFuzzGraphicsResources(); // lives to the end
    (void)graphics;
    Engine::iMesh* mesh = nullptr;
    try
    {
        mesh = Engine::iMesh::createFromMemory("fuzz.mesh", reinterpret_cast<const char*>(data), size);
    }
    catch (const Engine::cString&)
    {
        return 0;
    }
    catch (const Engine::String&)
    {
        return 0;
    }
    Platform::D3DVERTEXBUFFER_DESC vertices;
    Platform::D3DINDEXBUFFER_DESC indices;
    mesh->getVertexBuffer()->GetDesc(&vertices);
    mesh->getIndexBuffer()->GetDesc(&indices);
    if (vertices.Size != std::uint64_t{mesh->getVerticesCount()} * mesh->getVertexSize() ||
        indices.Size != std::uint64_t{mesh->getTrianglesCount()} * 6 || mesh->getVerticesCount() > 0x10000)
        std::abort();
    if (const std::vector<Engine::Matrix4>* bones = mesh->getBones())
        if (bones->size() * 64 > size)
            std::abort();
    mesh->release(); // no resource manager: destroyed at once
    return 0;
}
