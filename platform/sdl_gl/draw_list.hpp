#pragma once

#include "platform/sdl_gl/primitive_meshes.hpp"

#include <array>
#include <string>
#include <vector>

namespace platform {

// A rectangle of the screen in whole pixels from the top left.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

// What one frame draws, filled by the scene walker and consumed by the GL
// renderer. Keeping it plain data lets the walker be tested headless and the
// renderer batch by kind (one instanced draw per primitive, one per UI page).
struct DrawList {
    struct Mesh {
        PrimitiveKind kind;
        std::array<float, 16> model; // column-major
        std::array<float, 4> color;
        bool operator==(const Mesh&) const = default;
    };
    // A textured or flat quad in screen pixels (origin top-left), drawn in
    // order. Corners run top-left, top-right, bottom-right, bottom-left, so
    // rotated UI elements and fan slices of radial fills fit too.
    struct Quad {
        std::array<float, 8> xy;  // four corners
        std::array<float, 8> uv;  // atlas coordinates per corner
        std::array<float, 4> color;
        int texture = -1; // -1 flat colour, 0 pictures, 1 text, 2 and up one large picture each
        static Quad Rect(float x0, float y0, float x1, float y1, std::array<float, 4> color, int texture = -1,
                         float u0 = 0, float v0 = 0, float u1 = 0, float v1 = 0) {
            return {{x0, y0, x1, y0, x1, y1, x0, y1}, {u0, v0, u1, v0, u1, v1, u0, v1}, color, texture};
        }
        bool operator==(const Quad&) const = default;
    };
    std::array<float, 16> viewProjection{};
    std::array<float, 3> lightDirection{-0.5f, -0.8f, 0.3f};
    std::array<float, 4> clearColor{0.2f, 0.22f, 0.28f, 1.0f};
    std::vector<Mesh> meshes;
    // Models shown over the UI (the skin shop's turning preview): objects on
    // the UI layer, drawn after the overlay with a fresh depth buffer.
    std::vector<Mesh> overlayMeshes;
    std::vector<Quad> background; // drawn before the meshes, without depth
    std::vector<Quad> overlay;    // particles and UI, after the meshes
    // Drawn last, over everything including the models shown over the UI:
    // full-screen advertisements.
    std::vector<Quad> topmost;

    bool operator==(const DrawList&) const = default;

    // Whether drawing this list on a `width` x `height` screen would change
    // nothing a player can see on a screen showing `shown`: the same things
    // in the same order, every quad corner and every corner of a model's
    // box within POSITION_SLACK pixels, and every colour within
    // COLOUR_SLACK of what is shown. A still screen whose only motion is
    // slow (the splash's filling bar, the map's idling hero) is then drawn
    // when it has moved a pixel, not every frame; the drift is measured from
    // the frame on screen, so it never adds up.
    bool LooksLike(const DrawList& shown, int width, int height) const;
    static constexpr float POSITION_SLACK = 1.0f;
    static constexpr float COLOUR_SLACK = 1.0f / 255.0f;

    // The part of a `width` x `height` screen showing `shown` that drawing
    // this list changes: every pixel any changed quad or model covered
    // before or covers now, in one rectangle (empty when nothing changed).
    // False when the whole screen changes or could (a different number of
    // things, another light, a model reaching behind the camera).
    bool ChangedRegion(const DrawList& shown, int width, int height, ScreenRect& region) const;

    void Clear() {
        meshes.clear();
        overlayMeshes.clear();
        background.clear();
        overlay.clear();
        topmost.clear();
    }
};

} // namespace platform
