#pragma once

#include "platform/sdl_gl/draw_list.hpp"
#include "platform/sdl_gl/still_layer.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Draws a DrawList with OpenGL 3.3: the background's screen-space quads,
// instanced primitives lit by one soft directional light in toon steps over
// them, then the UI's quads from the picture atlas. Needs a current GL
// context.
class GlRenderer final {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init(std::string& error);
    // Frees the GL objects; call while the context is still current.
    void Shutdown();
    // Uploads (or replaces) a texture page: 0 pictures, 1 text.
    void SetTexture(int page, int width, int height, const std::vector<uint8_t>& rgba);
    // A further page for one large picture; returns its number (-1 on failure).
    int AddTexture(int width, int height, const std::vector<uint8_t>& rgba);
    // Frees a page made by AddTexture; its number may be handed out again.
    void RemoveTexture(int page);
    // Draws the list into the bound framebuffer (the window's); with a
    // `region`, only the pixels inside it change.
    void Draw(const DrawList& list, int width, int height, const ScreenRect* region = nullptr);
    // Draws into a copy of the screen kept off screen, then shows all of it
    // on the window: a `region` then redraws just that part of what was
    // kept, for a still screen where one small thing moved. The first draw
    // at a size draws everything. False (nothing drawn) when the driver
    // offers no such copy.
    bool DrawKept(const DrawList& list, int width, int height, const ScreenRect* region);
    // Frees the kept copy (a screen that moves all over has no use for it);
    // one kept in the still layer leaves its pixels to the level's layer.
    void ReleaseKept();
    // Draws the list as Draw does, for a level whose camera holds still:
    // the backdrop and the opaque models that have not moved are drawn
    // once into a layer kept off screen (StillLayer decides which), and
    // each frame starts from a copy of that layer's colour and depth, with
    // only what moves, the translucent models and the UI drawn over it.
    // Draws as Draw does where the driver offers no such layer.
    void DrawOverStill(const DrawList& list, int width, int height);
    // Frees the layer (a still screen draws through the kept copy instead).
    void ReleaseStill();
    // Models the last DrawOverStill took from its layer (0 when it drew
    // everything itself), and whether it drew the layer afresh.
    int lastStillModels() const { return stillModels_; }
    bool lastStillBuilt() const { return stillBuilt_; }
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0, instances = 0;
        int indexCount = 0;
    };
    struct Page {
        unsigned texture = 0; // 0: a free slot
        int width = 0, height = 0;
        // Every pixel fully opaque (a backdrop), so quads of it with an
        // opaque tint are drawn without blending, the result being the same.
        bool opaque = false;
        bool nearest = false; // the filter the texture is set to
    };
    // `depth` is the quads' depth in clip space (0 for the screen plane).
    void DrawQuads(const std::vector<DrawList::Quad>& quads, int width, int height, float depth);
    enum class Opacity { Opaque, Translucent };
    // Draws the meshes of that opacity (colour alpha 1 or below 1).
    void DrawMeshes(const DrawList& list, const std::vector<DrawList::Mesh>& meshes, Opacity which);
    // Sets up a frame, clears what the backdrop does not cover and draws the
    // backdrop, without depth.
    void DrawBackground(const DrawList& list, int width, int height);
    // The rest of a frame over its backdrop: `meshes` (the list's, or those
    // not in the still layer), the UI and what goes over it.
    void DrawAbove(const DrawList& list, const std::vector<DrawList::Mesh>& meshes, int width, int height);
    // Makes (or keeps, at the same size) the still layer's framebuffer.
    bool MakeStillLayer(int width, int height);
    void FreeStillLayer();
    // DrawKept in the still layer's framebuffer, drawn the window's way up.
    void DrawKeptInLayer(const DrawList& list, int width, int height, const ScreenRect* region);
    // Draws with the picture's top row first in memory (the window's way)
    // or back as usual.
    void TurnClipOrigin(bool fromTop);
    // Whether the quad paints every pixel of the screen opaquely.
    bool CoversScreen(const DrawList::Quad& q, int width, int height) const;
    void Upload(Page& page, int width, int height, const std::vector<uint8_t>& rgba);

    struct QuadProgram {
        unsigned program = 0;
        int screen = -1, depth = -1;
    };
    enum QuadProgramKind { FLAT, TINTED, PLAIN, QUAD_PROGRAMS };
    unsigned meshProgram_ = 0;
    int viewProjLocation_ = -1, lightDirLocation_ = -1;
    // Flat colour, picture times colour, picture as it is.
    QuadProgram quadPrograms_[QUAD_PROGRAMS];
    // Each shape twice: smooth, and with fewer sides for models small on
    // screen, where the difference is under half a pixel.
    static constexpr int DETAILS = 2;
    GpuMesh meshes_[static_cast<int>(PrimitiveKind::Count) * DETAILS];
    unsigned quadVao_ = 0, quadVbo_ = 0;
    // Page number to texture; pages 0 and 1 always exist.
    std::vector<Page> pages_;
    unsigned keptFramebuffer_ = 0;
    unsigned keptColour_ = 0, keptDepth_ = 0;
    int keptPage_ = -1; // the colour's page, for the quad that shows it
    std::vector<DrawList::Quad> keptQuad_;
    int keptWidth_ = 0, keptHeight_ = 0;
    StillLayer still_;
    unsigned stillFramebuffer_ = 0, stillColour_ = 0, stillDepth_ = 0;
    int stillWidth_ = 0, stillHeight_ = 0;
    unsigned stillCopyMask_ = 0; // the buffers copied to the window
    bool stillUnavailable_ = false;
    // Whether the still layer holds the still screen DrawKept drew last.
    bool keptInLayer_ = false;
    int stillModels_ = 0;
    bool stillBuilt_ = false;
    // Counts changes to the texture pages: the same quad may show other pixels.
    uint64_t picturesVersion_ = 0;
    std::vector<float> scratch_;
    int viewportWidth_ = 0;
    int drawCalls_ = 0;
};

} // namespace platform
