#pragma once
#include "platform/d3d8/Device.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
/// A value over a particle's life: keys at life fractions 0 to 1, linear between them, held flat beyond
/// the first and the last key.
struct sPyroCurve
{
    struct sKey
    {
        float t = 0.0f;
        float value[3] = {0.0f, 0.0f, 0.0f};
    };

    /// The value at life fraction _t into _out (one component, or three for colours).
    void evaluate(float _t, float* _out, int _components) const;

    std::vector<sKey> keys;
};

enum class ePyroBlend
{
    Alpha,    // source alpha over what is drawn
    Additive, // added to what is drawn, weighted by source alpha
};

/// How one emitter emits and how its particles live; read from an "emitter" block of an effect file.
struct sEmitterDefinition
{
    struct sBurst
    {
        float time = 0.0f; // seconds after the emitter's start
        unsigned count = 0;
    };

    const std::string& getName() const { return name; }

    std::string name;
    float rate = 0.0f;     // particles per second
    float duration = 0.0f; // seconds of steady emission after the start; 0 is without end
    std::vector<sBurst> bursts; // in time order
    float life_min = 1.0f, life_max = 1.0f;
    float speed_min = 0.0f, speed_max = 0.0f;
    float direction = 0.0f; // degrees; 0 along +x, 90 along +y (down the screen)
    float spread = 360.0f;  // degrees around the direction
    float radius = 0.0f;    // particles start anywhere within this distance of the emission point
    float gravity_x = 0.0f, gravity_y = 0.0f;
    float rotation_min = 0.0f, rotation_max = 0.0f; // degrees at birth
    float spin_min = 0.0f, spin_max = 0.0f;         // degrees per second
    sPyroCurve size;                                // edge length in units
    sPyroCurve color;                               // red, green, blue from 0 to 1
    sPyroCurve alpha;                               // 0 to 1
    ePyroBlend blend = ePyroBlend::Alpha;
    int bitmap = -1; // index into the file's bitmaps; -1 draws plain quads
    unsigned max_particles = 1000;
};

/// Everything one effect file holds, shared by the file and every emitter made from it, so that an
/// emitter stays sound whatever happens to the file.
struct sPyroContent
{
    struct sBitmap
    {
        std::string name;
        std::vector<std::uint8_t> bytes; // the image file as embedded
        UINT width = 0;                  // once its texture exists
        UINT height = 0;
    };
    struct sTextureReleaser
    {
        void operator()(IDirect3DTexture8* _texture) const { _texture->Release(); }
    };

    std::vector<sEmitterDefinition> emitters;
    std::vector<sBitmap> bitmaps;
    std::vector<std::unique_ptr<IDirect3DTexture8, sTextureReleaser>> textures; // one per bitmap, or null
};

/// Limits of the format; a file beyond them is refused.
constexpr std::size_t PYRO_MAX_FILE_SIZE = 16u << 20;
constexpr std::size_t PYRO_MAX_LINE = 256;
constexpr std::size_t PYRO_MAX_NAME = 64;
constexpr std::size_t PYRO_MAX_EMITTERS = 64;
constexpr std::size_t PYRO_MAX_BITMAPS = 64;
constexpr std::size_t PYRO_MAX_KEYS = 16;
constexpr std::size_t PYRO_MAX_BURSTS = 32;
constexpr unsigned PYRO_MAX_PARTICLES = 65536;

/// Reads an effect file held in memory (format in docs/particles.md). Throws CPyroException naming the
/// line on any damage.
std::shared_ptr<sPyroContent> parsePyroContent(std::string_view _bytes);
} // namespace Platform
