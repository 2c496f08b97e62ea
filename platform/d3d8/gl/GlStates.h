#pragma once
#include "platform/d3d8/detail/DeviceState.h"

#include <array>
#include <optional>
#include <vector>

namespace Platform::gl
{
class cGlTexture;

/// Turns a device state into OpenGL's fixed-function state just before a draw, and sends only what changed
/// since the last draw. Direct3D's conventions that OpenGL lacks are kept here: depth from 0 to 1, pixel
/// centres on whole coordinates, culling by the winding seen on screen.
class cGlStates
{
public:
    /// Everything OpenGL needs for a draw with _state; _texture is stage 0's, null for none.
    void apply(const detail::sDeviceState& _state, cGlTexture* _texture, UINT _back_buffer_width,
               UINT _back_buffer_height);
    /// Lets Clear write every buffer whole: opens the write masks, which the next draw sets again.
    void prepareClear();
    void forgetBoundTexture();

    using tMatrix = std::array<float, 16>;
    /// The projection OpenGL is given for Direct3D's _projection on a back buffer of that size.
    static tMatrix glProjection(const D3DMATRIX& _projection, UINT _back_buffer_width, UINT _back_buffer_height);

    struct sBlend
    {
        bool enabled = false;
        unsigned source = 0;
        unsigned destination = 0;
        unsigned equation = 0;
        bool operator==(const sBlend&) const = default;
    };
    struct sAlphaTest
    {
        bool enabled = false;
        unsigned function = 0;
        float reference = 0.0f;
        bool operator==(const sAlphaTest&) const = default;
    };
    struct sDepth
    {
        bool test = false;
        bool write = false;
        unsigned function = 0;
        bool operator==(const sDepth&) const = default;
    };
    struct sStencil
    {
        bool enabled = false;
        unsigned function = 0;
        int reference = 0;
        unsigned mask = 0;
        unsigned fail = 0;
        unsigned depth_fail = 0;
        unsigned pass = 0;
        unsigned write_mask = 0;
        bool operator==(const sStencil&) const = default;
    };
    struct sRaster
    {
        bool cull = false;
        unsigned front_face = 0;
        unsigned polygon_mode = 0;
        bool dither = false;
        bool operator==(const sRaster&) const = default;
    };
    struct sLighting
    {
        bool enabled = false;
        std::array<float, 4> ambient{};
        std::array<std::array<float, 4>, 4> material{}; // diffuse, ambient, specular, emission
        float power = 0.0f;
        bool operator==(const sLighting&) const = default;
    };
    /// One OpenGL light, in the terms glLight takes.
    struct sLight
    {
        std::array<float, 4> diffuse{};
        std::array<float, 4> specular{};
        std::array<float, 4> ambient{};
        std::array<float, 4> position{}; // w 0: a direction towards the light
        std::array<float, 3> spot_direction{};
        float spot_cutoff = 180.0f; // degrees; 180 is no cone
        float spot_exponent = 0.0f;
        std::array<float, 3> attenuation{1.0f, 0.0f, 0.0f};
        bool operator==(const sLight&) const = default;
    };
    /// The enabled lights (at most MAX_LIGHTS, lowest indices first) and the view they are placed with.
    struct sLights
    {
        std::vector<sLight> lights;
        std::array<float, 16> view{};
        bool operator==(const sLights&) const = default;
    };
    static constexpr std::size_t MAX_LIGHTS = 8; // what every OpenGL 2.1 implementation offers

    struct sTexturing
    {
        bool enabled = false;
        unsigned name = 0;
        unsigned rgb_mode = 0;
        unsigned rgb_sources[2] = {0, 0};
        int rgb_scale = 1;
        unsigned alpha_mode = 0;
        unsigned alpha_sources[2] = {0, 0};
        std::array<float, 4> colour{};
        bool operator==(const sTexturing&) const = default;
    };
    struct sMatrices
    {
        tMatrix modelview{};
        tMatrix projection{};
        bool operator==(const sMatrices&) const = default;
    };

private:
    void applyBlend(const sBlend& _wanted);
    void applyAlphaTest(const sAlphaTest& _wanted);
    void applyDepth(const sDepth& _wanted);
    void applyStencil(const sStencil& _wanted);
    void applyRaster(const sRaster& _wanted);
    void applyLighting(const sLighting& _wanted);
    void applyLights(const sLights& _wanted);
    void applyTexturing(const sTexturing& _wanted);
    void applyMatrices(const sMatrices& _wanted);
    void applySampling(const detail::sDeviceState& _state, cGlTexture& _texture);

    // What OpenGL was last given; empty until the first draw, or after something else changed it.
    std::optional<sBlend> m_blend;
    std::optional<sAlphaTest> m_alpha_test;
    std::optional<sDepth> m_depth;
    std::optional<sStencil> m_stencil;
    std::optional<sRaster> m_raster;
    std::optional<sLighting> m_lighting;
    std::optional<sLights> m_lights;
    std::optional<sTexturing> m_texturing;
    std::optional<sMatrices> m_matrices;
};
} // namespace Platform::gl
