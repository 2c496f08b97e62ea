#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"

#include "platform/d3d8/Device.h"

#include <vector>

namespace Platform
{
class cParticleEmitter;
} // namespace Platform

namespace Engine
{
class iResource;
class iMesh;
class cAnimation;
class cTexture;

/// A vertex shader's device handle; 0 is none.
using SHADER = UInt;

/// One block of vertex shader constants: count four-Float constants from data, starting at register.
struct sShaderConstants
{
    UInt start_register = 0;
    const Float* data = nullptr;
    UInt count = 0;
};
/// The constant blocks of a record, owned by whoever filled it.
using SHADER_CONSTANTS = std::vector<sShaderConstants>;

/// A corner of a quad: a position in design units and a packed ARGB colour.
struct sCorner
{
    Vector2 position;
    UInt color = 0xFFFFFFFF;
};

/// A shader resource held by a render record. Every copy holds a reference of its own, so that each
/// record gives back exactly the one it took.
class cShaderRef
{
public:
    cShaderRef() = default;
    cShaderRef(const cShaderRef& _other);
    cShaderRef& operator=(const cShaderRef& _other);
    cShaderRef(cShaderRef&& _other) noexcept;
    cShaderRef& operator=(cShaderRef&& _other) noexcept;
    ~cShaderRef();

    /// Takes a reference on _shader (none with null) and gives up the one held before.
    void reset(iResource* _shader = nullptr);
    iResource* get() const { return m_shader; }
    operator iResource*() const { return m_shader; }

private:
    iResource* m_shader = nullptr;
};

/// A quad, drawn as subdivision x subdivision cells bent bilinearly over its four corners
/// (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right).
struct sSprite
{
    void setShader(iResource* _shader) { shader.reset(_shader); }

    sCorner corners[4];
    UInt subdivision = 1;
    cShaderRef shader; // a shader resource or none
    Float tex_left = 0.0f;
    Float tex_top = 0.0f;
    Float tex_right = 1.0f;
    Float tex_bottom = 1.0f;
    const SHADER_CONSTANTS* constants = nullptr;
};

/// A vertex of a vertex list: a design position, a packed ARGB colour, texture coordinates.
struct sElementVertex
{
    Float x = 0.0f;
    Float y = 0.0f;
    UInt color = 0xFFFFFFFF;
    Float u = 0.0f;
    Float v = 0.0f;
};

/// A vertex list, drawn with the primitive type the caller names (a fan for the radial progress).
struct sElement
{
    void setShader(iResource* _shader) { shader.reset(_shader); }

    std::vector<sElementVertex> vertices;
    cShaderRef shader;
    const SHADER_CONSTANTS* constants = nullptr;
};

/// A mesh placement, drawn by reference at the end of the frame.
struct sUnit
{
    iMesh* mesh = nullptr;
    cAnimation* animation = nullptr;
    cTexture* texture = nullptr;
    Float time = 0.0f;
    Matrix4 world;
    Platform::D3DMATERIAL8 material{};
    Bool lighting = false;
    UInt light_table = 0;
    std::vector<Matrix4> previous_bones;
    Float blend_weight = 0.0f;
    UInt color = 0;
    UInt* key_cursors = nullptr; // owned by the control
};

/// A particle placement: where and how large the kit's effect instance is drawn.
struct sPyroData
{
    sPyroData();

    Vector2 position;
    Float position_z = 0.0f; // z of the emission; always 0
    Vector2 offset;
    Float z = 0.0f;
    Float scale = 1.0f;
    Float time = 0.0f; // the effect's time since its start
    Float local_matrix[3][4];
    Float angle = 0.0f;
    Bool dirty = true;
    Bool use_local_matrix = false;
    Platform::cParticleEmitter* effect = nullptr; // owned by the effect control
    Bool fullscreen = false;
    String file;          // the effect file, for the log
    Bool limited = false; // the log has told that the effect draws fewer particles than its file asks
};
} // namespace Engine
