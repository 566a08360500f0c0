#pragma once

#include "platform/sdl_gl/draw_list.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Draws a DrawList with OpenGL 3.3: instanced primitives lit by one soft
// directional light in two toon steps, then screen-space quads from the
// picture atlas. Needs a current GL context.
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
    void Draw(const DrawList& list, int width, int height);
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0, instances = 0;
        int indexCount = 0;
    };
    // `depth` is the quads' depth in clip space (0 for the screen plane).
    void DrawQuads(const std::vector<DrawList::Quad>& quads, int width, int height, float depth = 0.0f);
    enum class Opacity { Opaque, Translucent, All };
    // Draws the meshes of that opacity (colour alpha 1 or below 1).
    void DrawMeshes(const DrawList& list, const std::vector<DrawList::Mesh>& meshes, Opacity which);

    unsigned meshProgram_ = 0;
    unsigned quadProgram_ = 0;
    GpuMesh meshes_[static_cast<int>(PrimitiveKind::Count)];
    unsigned quadVao_ = 0, quadVbo_ = 0;
    void Upload(unsigned texture, int width, int height, const std::vector<uint8_t>& rgba);
    // Page number to GL texture (0: a free slot); pages 0 and 1 always exist.
    std::vector<unsigned> textures_;
    // Per page: every pixel fully opaque (a backdrop), so quads of it with an
    // opaque tint are drawn without blending, the result being the same.
    std::vector<bool> opaquePages_;
    std::vector<float> scratch_;
    int drawCalls_ = 0;
};

} // namespace platform
