#pragma once

#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen points and UI rectangles. `camera` is nullptr
// for overlay canvases (world space there is screen pixels) and the camera
// that shows a world-space canvas otherwise.
class RectTransformUtility final {
public:
    // The screen point in the rectangle's local space (relative to its
    // pivot). False when the point's ray does not meet the rectangle's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // The screen point on the rectangle's plane, in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

} // namespace engine
