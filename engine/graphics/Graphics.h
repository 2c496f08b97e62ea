#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/files/Resource.h"
#include "engine/graphics/RenderRecords.h"
#include "engine/graphics/SpriteBatcher.h"

#include "platform/d3d8/Device.h"
#include "platform/d3dx8/Font.h"
#include "platform/d3dx8/Texture.h"
#include "platform/win/Window.h"

#include <array>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace Platform
{
class cParticleLibrary;
class cParticleGraphics;
} // namespace Platform

namespace Engine
{
class cTexture;
class cMask;
class cStateFilter;
class cSpriteBatcher;
struct sChunk;

/// Drawing and queries: what the UI, the logic and the game ask of the graphics device.
/// The render records (sSprite, sElement, sUnit, sPyroData) live in RenderRecords.h and are
/// reachable as iGraphics::sSprite and so on.
class iGraphics : public cSingleton<iGraphics>
{
public:
    using sSprite = Engine::sSprite;
    using sElement = Engine::sElement;
    using sUnit = Engine::sUnit;
    using sPyroData = Engine::sPyroData;

    virtual ~iGraphics() noexcept(false) = default;

    virtual Platform::cParticleLibrary* getParticleLibrary() = 0;
    virtual void beginRender() = 0;
    virtual void endRender() = 0;
    virtual Int getHeight() const = 0;
    virtual Int getWidth() const = 0;
    virtual void setNeedReset(Bool _need) = 0;
    virtual Bool isNeedReset() const = 0;
    virtual UInt getReserveSpriteCount() const = 0;
    virtual void resizeBuffers(UInt _count) = 0;
    virtual void screenshot(const WString& _file_name, Float _left, Float _top, Float _right, Float _bottom) = 0;
    virtual void render(const sSprite& _p, cTexture* _texture, ULong _render_type, Byte _alpha_ref) = 0;
    virtual void render(const sSprite& _p, const String& _texture, ULong _render_type, Byte _alpha_ref) = 0;
    virtual void render(const sElement& _e, cTexture* _texture, ULong _render_type, ULong _draw_type,
                        Byte _alpha_ref) = 0;
    virtual void render(const sUnit& _u, ULong _render_type, Byte _alpha_ref) = 0;
    virtual void render(sPyroData& _d, ULong _render_type) = 0;
    virtual void renderScene() = 0;
    virtual void textOut(const WString& _text) = 0;
    virtual void getWindowRect(Float& _left, Float& _top, Float& _right, Float& _bottom) = 0;
    virtual void showTriangles(Bool _show) = 0;
    virtual void doNothing(Int _unused) = 0;
    virtual Bool isUnusedFlag() const = 0;
    virtual Bool windowFits() const = 0;
    virtual const Matrix4& getViewMatrix() const = 0;
    virtual void screenToDesign(const Vector2& _in, Vector2& _out) const = 0;
    virtual void designToScreen(const Vector2& _in, Vector2& _out) = 0;
    virtual const Matrix4& getScreenMatrix() const = 0;
    virtual const Matrix4& getProjectionMatrix() const = 0;
    virtual void setParticlesDirty() = 0;
    /// Fills _res from the image file _texture: a bit for every texel with any alpha. A PVR file leaves
    /// _res as it was. Throws, naming the file, when it cannot be read.
    virtual void getMask(const String& _texture, cMask& _res) = 0;
    /// The image file's texels as colours, rows from the top; a PVR file leaves every output as it was.
    virtual void getColorMask(const String& _texture, std::vector<DXColor>& _colours, UInt& _width,
                              UInt& _height) = 0;
};

/// One light configuration of the constants: the lights a lit mesh is drawn with and the ambient colour.
struct sLightConfig
{
    std::vector<Platform::D3DLIGHT8> lights;
    DXColor ambient{0.0f, 0.0f, 0.0f, 0.0f};
};

/// Creation of device buffers and shaders for the resource types.
class iGraphicsResources : public cSingleton<iGraphicsResources>
{
public:
    virtual ~iGraphicsResources() noexcept(false) = default;

    virtual void getResource(UInt _count, Platform::IDirect3DIndexBuffer8*& _res, eResourceLoadType _load_type) = 0;
    virtual void getResource(UInt _vertices_count, UInt _vertex_size, ULong _fvf,
                             Platform::IDirect3DVertexBuffer8*& _res, eResourceLoadType _load_type) = 0;
    virtual void getResource(const void* _function, const ULong& _size, SHADER& _res) = 0;
    virtual void releaseResource(const SHADER& _shader) = 0;
    /// A texture from the file image _source of _source_size bytes (JNG, PNG and PVR through the engine's
    /// decoders, always in the managed pool; other files through D3DX in the pool asked for, the file's
    /// size unless _w and _h say otherwise), or with _source null an empty _w x _h texture. _image_info
    /// receives the image's size. Throws, with the failed call, when no texture can be made.
    virtual void getResource(const void* _source, const ULong& _source_size, Platform::IDirect3DTexture8*& _res,
                             eResourceLoadType _load_type, Platform::D3DXIMAGE_INFO* _image_info, ULong _w,
                             ULong _h) = 0;
};

/// The Direct3D 8 device of the engine's one window: device set-up from the settings, the frame
/// cycle with presentation deferred to the next frame, device loss and reset, the render queue.
class cGraphics : public iGraphics, public iGraphicsResources
{
public:
    /// A failed device Reset is tried this many times, 100 ms apart, before the device falls back
    /// to windowed mode; when that fails as often, the reset throws.
    static constexpr Int RESET_ATTEMPTS = 50;

    explicit cGraphics(Platform::HWND _hwnd);
    ~cGraphics() noexcept(false) override;

    static cGraphics* getInstance() { return static_cast<cGraphics*>(iGraphics::getInstance()); }

    // iGraphics
    Platform::cParticleLibrary* getParticleLibrary() override { return m_pyro_library.get(); }
    void beginRender() override;
    void endRender() override;
    Int getHeight() const override { return m_height; }
    Int getWidth() const override { return m_width; }
    void setNeedReset(Bool _need) override { m_need_reset = _need; }
    Bool isNeedReset() const override { return m_need_reset; }
    UInt getReserveSpriteCount() const override { return m_reserve_sprite_count; }
    void resizeBuffers(UInt _count) override;
    void screenshot(const WString& _file_name, Float _left, Float _top, Float _right, Float _bottom) override;
    void render(const sSprite& _p, cTexture* _texture, ULong _render_type, Byte _alpha_ref) override;
    void render(const sSprite& _p, const String& _texture, ULong _render_type, Byte _alpha_ref) override;
    void render(const sElement& _e, cTexture* _texture, ULong _render_type, ULong _draw_type, Byte _alpha_ref) override;
    void render(const sUnit& _u, ULong _render_type, Byte _alpha_ref) override;
    void render(sPyroData& _d, ULong _render_type) override;
    void renderScene() override;
    void textOut(const WString& _text) override;
    void getWindowRect(Float& _left, Float& _top, Float& _right, Float& _bottom) override;
    void showTriangles(Bool _show) override;
    void doNothing(Int) override {}
    Bool isUnusedFlag() const override { return false; }
    Bool windowFits() const override;
    const Matrix4& getViewMatrix() const override { return m_identity; }
    void screenToDesign(const Vector2& _in, Vector2& _out) const override;
    void designToScreen(const Vector2& _in, Vector2& _out) override;
    const Matrix4& getScreenMatrix() const override { return m_screen_matrix; }
    const Matrix4& getProjectionMatrix() const override { return m_projection; }
    void setParticlesDirty() override;
    void getMask(const String& _texture, cMask& _res) override;
    void getColorMask(const String& _texture, std::vector<DXColor>& _colours, UInt& _width, UInt& _height) override;

    // iGraphicsResources
    void getResource(UInt _count, Platform::IDirect3DIndexBuffer8*& _res, eResourceLoadType _load_type) override;
    void getResource(UInt _vertices_count, UInt _vertex_size, ULong _fvf, Platform::IDirect3DVertexBuffer8*& _res,
                     eResourceLoadType _load_type) override;
    void getResource(const void* _function, const ULong& _size, SHADER& _res) override;
    void releaseResource(const SHADER& _shader) override;
    void getResource(const void* _source, const ULong& _source_size, Platform::IDirect3DTexture8*& _res,
                     eResourceLoadType _load_type, Platform::D3DXIMAGE_INFO* _image_info, ULong _w,
                     ULong _h) override;

    /// The player or the window manager gave the window a client area of _width x _height: the picture is
    /// drawn at that size, keeping its shape, and the size is kept with the settings for the next start.
    void onWindowSized(Int _width, Int _height);

    // Queries read by the options screen, the overlays and tests.
    Bool isFullscreen() const { return m_fullscreen; }
    /// Whether the picture is scaled into the back buffer: full screen, or a window of another size.
    Bool isScaled() const { return m_scaled; }
    Platform::IDirect3DDevice8* getDevice() const { return m_device.get(); }
    const Platform::D3DPRESENT_PARAMETERS& getPresentParameters() const { return m_present; }
    Platform::D3DFORMAT getDepthStencilFormat() const { return m_depth_format; }
    Bool isInFrame() const { return m_in_frame; }
    Bool isWireframe() const { return m_wireframe; }
    UInt getChunkCount() const;
    void addTextureMemory(UInt _bytes) { m_texture_memory += _bytes; }
    void subTextureMemory(UInt _bytes) { m_texture_memory -= _bytes; }
    UInt getTextureMemory() const { return m_texture_memory; }
    DXColor getBackColor() const { return m_back_color; }
    /// The overlay text of the switches "show_texture_memory", "show_fps", "show_triangles" and
    /// "show_cursor_pos" for the frame being ended.
    WString composeOverlay() const;
    const WString& getFrameText() const { return m_frame_text; }
    /// The text the last ended frame showed.
    const WString& getShownText() const { return m_shown_text; }
    const cSpriteBatcher& getBatcher() const { return *m_batcher; }
    /// Whether a frame that would draw what the window already shows is left undrawn (on by default).
    void setSkipUnchangedFrames(Bool _skip) { m_skip_unchanged_frames = _skip; }
    /// True when the last ended frame was not drawn because it showed nothing new.
    Bool isFrameSkipped() const { return m_frame_skipped; }
    /// A texture was made or refilled: the next frame is drawn even if its quads did not change.
    void noteTextureChange() { ++m_texture_generation; }

    /// Depth-tested drawing of one mesh placement; with _lighting, lit by light configuration _light_table
    /// (a table the constants do not define draws unlit).
    void switchTo3D(UInt _light_table, Bool _lighting);
    void switchTo2D();
    const std::vector<sLightConfig>& getLightConfigs() const { return m_light_configs; }
    /// The font of the frame text; null until the first frame with text (or createSysFont), between
    /// releaseSysFont and createSysFont, or when no face exists.
    Platform::ID3DXFont* getSysFont() const { return m_sys_font.get(); }
    void createSysFont();
    void releaseSysFont();

    /// The particle library and its adapter over the device, made once by the first device set-up.
    void initPyro();
    void clearPyro();
    /// Places one queued particle record (only when it changed, the mode changed or the device was reset)
    /// and lets the kit draw it between a saved and a restored device state.
    void renderPyroChunk(sPyroData& _d);
    /// Lowers the particles the effect keeps to what a frame can draw at the scale _scale.
    void limitFill(sPyroData& _d, Float _scale);

private:
    void getGraphicsParameters();
    void readLightConfigs();
    void saveGraphicsParameters();
    void prepareD3DParameters();
    /// The picture's place in an area of _width x _height back-buffer pixels: as large as the design's shape
    /// allows, centred, with bars beside it.
    void placePicture(Int _width, Int _height);
    /// The client size the window takes: the one kept with the settings, or the design size.
    void keptWindowSize(Int& _width, Int& _height) const;
    Platform::D3DFORMAT findDepthStencilFormat(Platform::D3DFORMAT _display_format) const;
    /// Back-buffer pixels per window pixel: (1, 1) unless the window has another size than its back buffer.
    Vector2 backBufferPerWindowPixel() const;
    void setupDevice();
    void reset();
    Bool tryReset();
    void releaseFrameBuffers();
    /// Makes frame buffers for _quads quads; inside a frame the new ones are locked and keep what
    /// the frame has written so far.
    void createFrameBuffers(UInt _quads);
    Bool growFrameBuffers(UInt _vertices, UInt _indices);
    void lockFrameBuffers();
    /// False when the frame is to be skipped (the device is lost and cannot be reset yet).
    Bool presentPendingFrame();
    void sampleFrameRate();
    void bindVertexShader(const sChunk& _chunk);
    void drawChunk(const sChunk& _chunk, Bool _mask_only);
    /// Whether the frame's vertices [_first, _first + _count) may touch a pixel of the pass's rectangle.
    Bool meetsPass(UInt _first, UInt _count) const;
    void drawUnit(const sUnit& _unit, Bool _full);
    /// What the frame just written changes of the last one drawn.
    struct sDamage
    {
        enum class eKind
        {
            None,  // nothing: the frame need not be drawn
            Part,  // only `rects`
            Whole, // everything, or nothing could be compared
        };
        static constexpr UInt MOST_RECTS = 16;
        eKind kind = eKind::Whole;
        std::array<Platform::RECT, MOST_RECTS> rects{}; // back-buffer pixels; they may overlap
        UInt rect_count = 0;
    };
    /// Clears, draws the frame's chunks and _text, and leaves the frame for the next Present; with _part,
    /// only its rectangles of the back buffer when the device keeps the rest of the last frame.
    void drawFrame(const WString& _text, const sDamage* _part = nullptr);
    /// Compares the frame just written with the last one drawn; remembers it when it differs.
    sDamage findDamage(const sFrameVertex* _vertices, UInt _vertex_count, const UInt16* _indices,
                       UInt _index_count);
    /// Puts a particle chunk's effect where its record says, once after each change of it.
    void placePyroChunk(sPyroData& _d);

    Platform::HWND m_hwnd;
    Platform::LONG m_window_style = 0;
    std::unique_ptr<Platform::IDirect3D8> m_d3d;
    std::unique_ptr<Platform::IDirect3DDevice8> m_device;
    Platform::D3DPRESENT_PARAMETERS m_present{};
    Platform::D3DDISPLAYMODE m_display_mode{};
    Platform::D3DFORMAT m_initial_depth_format;
    Platform::D3DFORMAT m_depth_format;

    Int m_width = 800;
    Int m_height = 600;
    Int m_work_width = 0;
    Int m_work_height = 0;
    Int m_fullscreen_width = 0;
    Int m_fullscreen_height = 0;
    Float m_scale_x = 1.0f;
    Float m_scale_y = 1.0f;
    Float m_offset_x = 0.0f;
    Float m_offset_y = 0.0f;

    Matrix4 m_projection;
    Matrix4 m_identity;
    Matrix4 m_shader_matrix;
    Matrix4 m_screen_matrix;
    Platform::D3DMATERIAL8 m_material{};

    Bool m_fullscreen = false;
    Bool m_scaled = false;         // the picture is scaled into the back buffer (m_scale_x, m_offset_x...)
    Bool m_window_resized = false; // the next reset takes the window's size as it is, and does not place it
    Bool m_need_reset = false;
    Bool m_present_pending = false;
    std::optional<Platform::RECT> m_present_part; // what the pending frame changed; none: all of it
    Bool m_in_frame = false;
    Bool m_particles_stale = false;
    Bool m_wireframe = false;
    Bool m_show_triangles = false;
    Bool m_show_fps = false;
    Bool m_show_cursor_pos = false;
    Bool m_show_texture_memory = false;
    Bool m_vsync = false;
    UInt m_multisample = 0;
    Bool m_multisample_refusal_logged = false;
    UInt m_reserve_sprite_count = 1024;

    DXColor m_back_color;
    std::vector<sLightConfig> m_light_configs;
    DXColor m_sys_font_color;

    UInt m_texture_memory = 0;
    Float m_fps_sample_time = 0.0f;
    Int m_fps_frames = 0;
    Float m_fps = 0.0f;

    std::unique_ptr<cStateFilter> m_states;
    std::unique_ptr<cSpriteBatcher> m_batcher;
    std::unique_ptr<Platform::IDirect3DVertexBuffer8> m_vertices;
    std::unique_ptr<Platform::IDirect3DIndexBuffer8> m_indices;
    UInt m_buffer_quads = 0;
    UInt m_triangles = 0;
    WString m_frame_text;
    Platform::HFONT m_sys_gdi_font = nullptr; // owned: deleted with the graphics object
    std::unique_ptr<Platform::ID3DXFont> m_sys_font;
    WString m_shown_text;
    std::unique_ptr<Platform::IDirect3DSurface8> m_backbuff_surface;
    std::unique_ptr<Platform::cParticleLibrary> m_pyro_library;
    std::unique_ptr<Platform::cParticleGraphics> m_pyro_graphics;

    /// One thing a frame draws, as two frames are compared: a quad of a chunk of quads, or a whole chunk
    /// of another kind (vertex lists, a subdivided sprite, particles), with the indices it reads.
    struct sDrawItem
    {
        UInt chunk;
        UInt first_vertex;
        UInt vertex_count;
        UInt first_index;
        UInt index_count;
    };
    /// What the last drawn frame showed, to tell an unchanged frame.
    struct sShownFrame
    {
        Bool valid = false;
        UInt texture_generation = 0;
        Bool wireframe = false;
        UInt back_color = 0;
        Int client_width = 0;
        Int client_height = 0;
        WString text;
        std::vector<sChunk> chunks;
        std::vector<sFrameVertex> vertices;
        std::vector<UInt16> indices;
        std::vector<std::array<Float, 4>> pyro_boxes; // per chunk: its particles' box, empty when none
        std::vector<sDrawItem> items;
    };
    /// An unchanged frame is still drawn this long after the last drawn one, so that a window uncovered
    /// by another shows its picture again soon.
    static constexpr UInt UNCHANGED_REDRAW_MS = 500;
    sShownFrame m_shown_frame;
    std::vector<std::array<Float, 4>> m_pyro_boxes; // this frame's, while it is compared
    std::vector<sDrawItem> m_frame_items;           // this frame's, while it is compared
    /// The rectangle of the pass being drawn when a frame is drawn in part: a pass draws only the quads and
    /// chunks that meet it (the frame's vertices are then the shown frame's).
    const Platform::RECT* m_pass_rect = nullptr;
    Bool m_skip_unchanged_frames = true;
    Bool m_frame_skipped = false;
    Bool m_sys_font_wanted = false; // a frame has shown text: the font is made again after a reset
    UInt m_texture_generation = 0;
    UInt m_last_drawn_ms = 0;
};
} // namespace Engine
