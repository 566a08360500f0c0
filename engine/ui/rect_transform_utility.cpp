/*
 * Converts screen points to points on a rectangle's plane, and world points to screen points. The
 * containment test uses the local conversion, which uses the world one, so a ray that misses the
 * plane makes all three return false. A null camera stands for an overlay canvas, where world x
 * and y are already screen pixels.
 */
#include "engine/ui/rect_transform_utility.hpp"

#include "engine/physics/ray.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"

#include <cmath>

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    Vector3 origin;
    Vector3 direction;
    if (camera) {
        Ray ray = camera->ScreenPointToRay(screenPoint);
        origin = ray.origin;
        direction = ray.direction;
    } else {
        // Overlay: the screen looks straight down +z at screen-pixel space.
        origin = {screenPoint.x, screenPoint.y, -1e6f};
        direction = Vector3::forward();
    }
    const Vector3 normal = rect.rotation() * Vector3::forward();
    const float denom = Vector3::Dot(direction, normal);
    // The ray runs almost parallel to the plane; worldPoint is left unwritten, so callers must
    // check the result.
    if (std::fabs(denom) < 1e-6f) {
        return false;
    }
    const float t = Vector3::Dot(rect.position() - origin, normal) / denom;
    // The plane lies behind the camera's ray. Overlay rays skip this test, so depth does not rule
    // out a hit.
    if (camera && t < 0.0f) {
        return false;
    }
    worldPoint = origin + direction * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        return false;
    }
    // Local space has its origin at the pivot, the same space as rect(), so
    // RectangleContainsScreenPoint can compare them directly.
    localPoint = rect.InverseTransformPoint(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) {
        return worldPoint.xy();
    }
    return camera->WorldToScreenPoint(worldPoint).xy();
}

} // namespace engine
