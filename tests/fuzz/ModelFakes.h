/*
 * Answers requests for index and vertex buffers with ones made by a recording device that has a
 * tiny back buffer. The constructor makes that device, and the two buffer overloads create from it
 * and hand the result back through a reference. Shader requests are accepted and do nothing, while
 * a texture request throws.
 */
#pragma once
// The device buffers and shaders that resources make, from a recording device, for harnesses that load
// meshes and shaders without the whole graphics device.
#include "engine/graphics/Graphics.h"

#include "platform/d3d8/recording/RecordingDevice.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"

#include <memory>

class cFuzzGraphicsResources : public Engine::iGraphicsResources
{
public:
    cFuzzGraphicsResources()
    {
        Platform::D3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = 4;
        parameters.BackBufferHeight = 4;
        parameters.Windowed = true;
        Platform::IDirect3DDevice8* device = nullptr;
        m_d3d.CreateDevice(0, Platform::D3DDEVTYPE_HAL, nullptr, Platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                           &parameters, &device);
        // The cast is unchecked, so m_d3d must make cRecordingDevice objects. From here the
        // unique_ptr owns the device and deletes it.
        m_device.reset(static_cast<Platform::cRecordingDevice*>(device));
        m_device->setRecording(false);
    }

    void getResource(Engine::UInt _count, Platform::IDirect3DIndexBuffer8*& _res, Engine::eResourceLoadType) override
    {
        _res = nullptr;
        // An index takes two bytes, so 30 indices, enough for 10 triangles, make 60 bytes: the six
        // per triangle that the mesh harness checks.
        if (Platform::FAILED(m_device->CreateIndexBuffer(_count * 2, 0, Platform::D3DFMT_INDEX16,
                                                         Platform::D3DPOOL_MANAGED, &_res)))
            throw "index buffer";
    }
    void getResource(Engine::UInt _vertices, Engine::UInt _size, Engine::ULong _fvf,
                     Platform::IDirect3DVertexBuffer8*& _res, Engine::eResourceLoadType) override
    {
        _res = nullptr;
        if (Platform::FAILED(m_device->CreateVertexBuffer(_vertices * _size, 0, Platform::DWORD(_fvf),
                                                          Platform::D3DPOOL_MANAGED, &_res)))
            throw "vertex buffer";
    }
    // The handle stays as the caller passed it, so it must not be taken for a loaded shader.
    void getResource(const void*, const Engine::ULong&, Engine::SHADER&) override {}
    void releaseResource(const Engine::SHADER&) override {}
    /// Meshes and shaders make no textures.
    void getResource(const void*, const Engine::ULong&, Platform::IDirect3DTexture8*& _res, Engine::eResourceLoadType,
                     Platform::D3DXIMAGE_INFO*, Engine::ULong, Engine::ULong) override
    {
        _res = nullptr;
        throw "texture";
    }

private:
    // Declared before m_device so that it is destroyed after the device it made.
    Platform::cRecordingDirect3D m_d3d;
    std::unique_ptr<Platform::cRecordingDevice> m_device;
};
