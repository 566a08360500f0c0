/*
 * Compares the frame about to be drawn with the one on screen, for two different answers.
 * LooksLike allows small slacks and tells whether the new frame would look the same; ChangedRegion
 * compares exactly and gathers what differs into one pixel rectangle. Both pair quads and models
 * by their index in each list, so order counts as much as content. Quads are already in pixels,
 * while models are compared through the corners of their boxes, each projected with its own
 * frame's camera.
 */
#include "platform/sdl_gl/draw_list.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The bound is strict, so a slack of 0 would match nothing, not even equal arrays.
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
// Depth in normalised device units (the range is 2 across): a model that
// moved this little towards the camera hides nothing it did not hide.
constexpr float DEPTH_SLACK = 1.0e-4f;
// Pixels around a changed thing also redrawn: filtering and edge pixels
// reach a little past its corners.
constexpr int REGION_MARGIN = 2;

bool SameQuads(const std::vector<DrawList::Quad>& now, const std::vector<DrawList::Quad>& shown) {
    if (now.size() != shown.size()) {
        return false;
    }
    for (size_t i = 0; i < now.size(); ++i) {
        const DrawList::Quad& a = now[i];
        const DrawList::Quad& b = shown[i];
        // The texture is a page number, not a measure, so it has no slack.
        if (a.texture != b.texture || !Near(a.xy, b.xy, DrawList::POSITION_SLACK) || !Near(a.uv, b.uv, UV_SLACK) ||
            !Near(a.color, b.color, DrawList::COLOUR_SLACK)) {
            return false;
        }
    }
    return true;
}

// The corners of the box around every primitive (1 across, 2 tall), in
// pixels from the top left and depth; false when one is not in front of
// the camera.
bool ProjectCorners(const DrawList::Mesh& m, const std::array<float, 16>& viewProjection, int width, int height,
                    std::array<float, 24>& out) {
    static constexpr float HALF[3] = {0.5f, 1.0f, 0.5f};
    // The three low bits of c pick the sign on x, y and z: c = 5 is (0.5, -1, 0.5). Corner numbers
    // therefore mean the same corner in both frames.
    for (int c = 0; c < 8; ++c) {
        const float local[3] = {(c & 1) ? HALF[0] : -HALF[0], (c & 2) ? HALF[1] : -HALF[1],
                                (c & 4) ? HALF[2] : -HALF[2]};
        float world[4];
        for (size_t r = 0; r < 4; ++r) {
            world[r] = m.model[r] * local[0] + m.model[4 + r] * local[1] + m.model[8 + r] * local[2] + m.model[12 + r];
        }
        float clip[4];
        for (size_t r = 0; r < 4; ++r) {
            clip[r] = viewProjection[r] * world[0] + viewProjection[4 + r] * world[1] + viewProjection[8 + r] * world[2] +
                      viewProjection[12 + r] * world[3];
        }
        // Dividing by a w of zero or less would blow up or mirror the point. The negated test
        // turns away NaN as well.
        if (!(clip[3] > 1.0e-6f)) {
            return false;
        }
        const auto k = static_cast<size_t>(c * 3);
        // From -1..1 to pixels: on a screen 800 wide, 0 lands at 400. Height is flipped, so +1
        // becomes row 0.
        out[k] = (clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(width);
        out[k + 1] = (0.5f - clip[1] / clip[3] * 0.5f) * static_cast<float>(height);
        out[k + 2] = clip[2] / clip[3];
    }
    return true;
}

bool SameMeshes(const std::vector<DrawList::Mesh>& now, const std::array<float, 16>& nowViewProjection,
                const std::vector<DrawList::Mesh>& shown, const std::array<float, 16>& shownViewProjection, int width,
                int height) {
    if (now.size() != shown.size()) {
        return false;
    }
    const bool sameCamera = nowViewProjection == shownViewProjection;
    for (size_t i = 0; i < now.size(); ++i) {
        const DrawList::Mesh& a = now[i];
        const DrawList::Mesh& b = shown[i];
        // An untouched model under an untouched camera needs no projection, and passes even when
        // part of it lies behind the camera.
        if (sameCamera && a == b) {
            continue;
        }
        // Every kind is projected with the same box, so the corners alone could not tell two kinds
        // apart.
        if (a.kind != b.kind || !Near(a.color, b.color, DrawList::COLOUR_SLACK)) {
            return false;
        }
        std::array<float, 24> pa{}, pb{};
        if (!ProjectCorners(a, nowViewProjection, width, height, pa) ||
            !ProjectCorners(b, shownViewProjection, width, height, pb)) {
            return false;
        }
        // Each corner is x, y and depth. Matching by corner number catches a quarter turn that
        // leaves the outline in place.
        for (size_t k = 0; k < pa.size(); k += 3) {
            if (!(std::fabs(pa[k] - pb[k]) < DrawList::POSITION_SLACK) ||
                !(std::fabs(pa[k + 1] - pb[k + 1]) < DrawList::POSITION_SLACK) ||
                !(std::fabs(pa[k + 2] - pb[k + 2]) < DEPTH_SLACK)) {
                return false;
            }
        }
    }
    return true;
}

// A growing box in pixels; NaN corners make it the whole screen.
struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The edges mean nothing until `any` is set, and `everything` overrides them.
    bool any = false, everything = false;
    void Add(float x, float y) {
        // std::min and std::max would quietly drop a NaN here and leave the box too small.
        if (std::isnan(x) || std::isnan(y)) {
            everything = true;
            return;
        }
        // The first point sets all four edges; growing from the zeros would stretch the box to the
        // screen's top left corner.
        if (!any) {
            x0 = x1 = x;
            y0 = y1 = y;
            any = true;
            return;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    void AddQuad(const DrawList::Quad& q) {
        for (size_t k = 0; k < 8; k += 2) {
            Add(q.xy[k], q.xy[k + 1]);
        }
    }
};

// Both lists must be of one length, which ChangedRegion checks first. The old place is added along
// with the new, since what was there must be painted over: a quad 10 wide moving from x = 10 to x
// = 50 spans 10 to 60.
void AddChangedQuads(const std::vector<DrawList::Quad>& now, const std::vector<DrawList::Quad>& shown, Bounds& b) {
    for (size_t i = 0; i < now.size(); ++i) {
        if (!(now[i] == shown[i])) {
            b.AddQuad(now[i]);
            b.AddQuad(shown[i]);
        }
    }
}

// Once the camera moves, every model is added, even those that stayed put. False means a corner
// could not be projected, and the box gathered so far is then of no use.
bool AddChangedMeshes(const std::vector<DrawList::Mesh>& now, const std::array<float, 16>& nowViewProjection,
                      const std::vector<DrawList::Mesh>& shown, const std::array<float, 16>& shownViewProjection,
                      int width, int height, Bounds& b) {
    const bool sameCamera = nowViewProjection == shownViewProjection;
    for (size_t i = 0; i < now.size(); ++i) {
        if (sameCamera && now[i] == shown[i]) {
            continue;
        }
        std::array<float, 24> pa{}, pb{};
        if (!ProjectCorners(now[i], nowViewProjection, width, height, pa) ||
            !ProjectCorners(shown[i], shownViewProjection, width, height, pb)) {
            return false;
        }
        for (size_t k = 0; k < pa.size(); k += 3) {
            b.Add(pa[k], pa[k + 1]);
            b.Add(pb[k], pb[k + 1]);
        }
    }
    return true;
}

} // namespace

bool DrawList::LooksLike(const DrawList& shown, int width, int height) const {
    // The light turns every lit face: only an exact match is the same.
    return lightDirection == shown.lightDirection && Near(clearColor, shown.clearColor, COLOUR_SLACK) &&
           SameQuads(background, shown.background) && SameQuads(overlay, shown.overlay) &&
           SameQuads(topmost, shown.topmost) &&
           SameMeshes(meshes, viewProjection, shown.meshes, shown.viewProjection, width, height) &&
           SameMeshes(overlayMeshes, viewProjection, shown.overlayMeshes, shown.viewProjection, width, height);
}

bool DrawList::ChangedRegion(const DrawList& shown, int width, int height, ScreenRect& region) const {
    // Reset first, so a false answer leaves an empty rectangle, not an old one.
    region = {};
    // Equal counts are what lets the helpers index both lists together. The clear colour must
    // match exactly here, as it can show anywhere.
    if (width <= 0 || height <= 0 || lightDirection != shown.lightDirection || clearColor != shown.clearColor ||
        meshes.size() != shown.meshes.size() || overlayMeshes.size() != shown.overlayMeshes.size() ||
        background.size() != shown.background.size() || overlay.size() != shown.overlay.size() ||
        topmost.size() != shown.topmost.size()) {
        return false;
    }
    Bounds b;
    AddChangedQuads(background, shown.background, b);
    AddChangedQuads(overlay, shown.overlay, b);
    AddChangedQuads(topmost, shown.topmost, b);
    if (!AddChangedMeshes(meshes, viewProjection, shown.meshes, shown.viewProjection, width, height, b) ||
        !AddChangedMeshes(overlayMeshes, viewProjection, shown.overlayMeshes, shown.viewProjection, width, height,
                          b) ||
        b.everything) {
        return false;
    }
    // True with an empty region means nothing to redraw, unlike false, which asks for the whole
    // screen.
    if (!b.any) {
        return true;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Edges 10.4 and 20.2 become 8 and 23, a width of 15. Clamping comes before the cast to int
    // because a corner just in front of the camera can project beyond what an int holds. A change
    // wholly off screen ends with both edges on the same border, so the region is empty.
    const float x0 = std::clamp(std::floor(b.x0) - REGION_MARGIN, 0.0f, w);
    const float y0 = std::clamp(std::floor(b.y0) - REGION_MARGIN, 0.0f, h);
    const float x1 = std::clamp(std::ceil(b.x1) + REGION_MARGIN, 0.0f, w);
    const float y1 = std::clamp(std::ceil(b.y1) + REGION_MARGIN, 0.0f, h);
    region = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    return true;
}

} // namespace platform
