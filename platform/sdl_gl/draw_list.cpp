#include "platform/sdl_gl/draw_list.hpp"

#include <cmath>

namespace platform {

namespace {

template <size_t N>
bool Near(const std::array<float, N>& a, const std::array<float, N>& b, float slack) {
    for (size_t i = 0; i < N; ++i) {
        // Not `>`: a NaN on either side never looks the same.
        if (!(std::fabs(a[i] - b[i]) < slack)) {
            return false;
        }
    }
    return true;
}

// Texture coordinates pick the part of a page shown: within half a texel of
// the largest page (4096 texels across) the picture is the same.
constexpr float UV_SLACK = 0.5f / 4096.0f;

bool SameQuads(const std::vector<DrawList::Quad>& now, const std::vector<DrawList::Quad>& shown) {
    if (now.size() != shown.size()) {
        return false;
    }
    for (size_t i = 0; i < now.size(); ++i) {
        const DrawList::Quad& a = now[i];
        const DrawList::Quad& b = shown[i];
        if (a.texture != b.texture || !Near(a.xy, b.xy, DrawList::POSITION_SLACK) || !Near(a.uv, b.uv, UV_SLACK) ||
            !Near(a.color, b.color, DrawList::COLOUR_SLACK)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool DrawList::LooksLike(const DrawList& shown) const {
    // Models move in depth and light too: only an exact match is the same
    // picture.
    return meshes == shown.meshes && overlayMeshes == shown.overlayMeshes && viewProjection == shown.viewProjection &&
           lightDirection == shown.lightDirection && clearColor == shown.clearColor &&
           SameQuads(background, shown.background) && SameQuads(overlay, shown.overlay) &&
           SameQuads(topmost, shown.topmost);
}

} // namespace platform
