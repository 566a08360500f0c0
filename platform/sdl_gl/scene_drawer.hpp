#pragma once

#include "platform/sdl_gl/draw_list.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class SceneObject;
} // namespace engine

namespace platform {

class TextureAtlas;

// Fills a DrawList from the loaded scenes as the main camera sees them:
// mesh renderers become lit primitives, sprite renderers and particles
// become quads projected through the camera. Plain CPU work, so it runs and
// is tested headless.
class SceneDrawer final {
public:
    // Objects on this layer are models shown over the UI.
    static constexpr int UI_LAYER = 5;

    // Pictures come from this atlas (may be null: sprites then draw flat).
    void SetAtlas(const TextureAtlas* atlas) { atlas_ = atlas; }
    // Draws the UI after the world; the UI walker plugs in here.
    std::function<void(DrawList&, int width, int height)> drawOverlay;

    void Fill(DrawList& list, int width, int height);

    // Statistics of the last Fill.
    int meshCount() const { return meshCount_; }
    int spriteCount() const { return spriteCount_; }

private:
    void Walk(engine::SceneObject& object, const engine::Camera& camera, int width, int height, DrawList& list);
    const TextureAtlas* atlas_ = nullptr;
    std::vector<engine::SceneObject*> roots_;
    int meshCount_ = 0;
    int spriteCount_ = 0;
};

// Column-major view-projection of a camera for a surface of the given size.
std::array<float, 16> ViewProjection(const engine::Camera& camera, int width, int height);

} // namespace platform
