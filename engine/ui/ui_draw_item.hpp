#pragma once

#include "engine/ui/rect.hpp"

namespace engine {

class Canvas;
class Graphic;
class ParticleSystem;

// One graphic to draw, in the order CanvasDrawOrder lists them. The
// pointers hold for the current frame only.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    // Or, in a list collected with particles, the particles of a UI effect
    // (graphic is then null).
    const ParticleSystem* particles = nullptr;
    // The nearest canvas above the graphic.
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    // The combined group opacity; the drawn alpha is this times the
    // graphic's DrawColor().a.
    float alpha = 1.0f;
    // The combined groups let touches hit it.
    bool blocksRaycasts = true;
    // Its canvas has an enabled GraphicRaycaster.
    bool raycaster = false;
    // Its root canvas is an overlay (world space is screen pixels).
    bool overlay = true;
    // Clipped by a RectMask2D above it to `clip` (screen pixels).
    bool clipped = false;
    Rect clip;
};

} // namespace engine
