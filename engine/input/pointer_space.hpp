#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

// The one coordinate space of pointer positions in scripts and recordings:
// the UI's reference space, 1080 × 1920 with the origin at the lower left.
// It follows the default canvas scaling (the reference rectangle fits the
// screen: its height fills a screen at least as wide as 9:16, its width a
// narrower one, the layout centred across the width), so a point on a
// button in a 540 × 960 window and the same point headless (where the
// screen is the reference size) name the same button. Landscape screens
// reach beyond 0 … 1080 at the sides, phones taller than 9:16 beyond 1920
// at the top. The device layer itself works in
// screen pixels; these convert at its edges (scripted input, the recorder,
// the built-in bot).
class PointerSpace final {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    // For the current Screen size.
    static Vector2 ToReference(Vector2 screenPixels);
    static Vector2 ToScreen(Vector2 reference);
    // One axis alone (a script may set "<Pointer>/position/x").
    static float ToScreenX(float referenceX);
    static float ToScreenY(float referenceY);
    static float ToReferenceX(float screenX);
    static float ToReferenceY(float screenY);
};

} // namespace engine
