/*
 * Converts points between world, viewport and screen space and builds picking rays, for
 * perspective and orthographic views. World and screen points meet in viewport space, where the
 * view's half height and aspect do the scaling. Cameras enter a shared list on enable and leave it
 * on disable, and main() searches that list in the order they were enabled.
 */
#include "engine/render/camera.hpp"

#include "engine/math/mathf.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene_object.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

Camera* Camera::main() {
    Camera* any = nullptr;
    for (Camera* c : Enabled()) {
        if (c->CompareTag("MainCamera")) {
            return c;
        }
        any = any ? any : c;
    }
    return any;
}

void Camera::OnEnable() {
    auto& list = Enabled();
    // A second call must not list the camera twice or change its place, since main() goes by list
    // order.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const {
    // Rounds to the nearest pixel and never returns less than 1, even for an empty rect.
    return std::max(1, static_cast<int>(std::lround(pixelRect().width)));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(pixelRect().height)));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // A view without height reports 1, which avoids a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    // The inverse rotation turns the offset into camera axes: x right, y up, z forward.
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const float depthAlong = local.z;
    float halfH;
    if (orthographic) {
        halfH = orthographicSize;
    } else {
        // Points behind the camera mirror through it, as a projection does.
        float d = std::fabs(depthAlong) < 1e-6f ? 1e-6f : depthAlong;
        // Half the view's height at this depth: a 60 degree view at depth 10 gives 10 * tan(30) =
        // 5.77. A negative depth makes it negative, which flips both x and y.
        halfH = d * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    }
    const float halfW = halfH * aspect();
    Vector2 ndc{halfW != 0.0f ? local.x / halfW : 0.0f, halfH != 0.0f ? local.y / halfH : 0.0f};
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, depthAlong};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    Vector2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    // In perspective the view narrows to the camera's position at z 0, so every viewport point
    // with that z maps to the same place.
    float halfH =
        orthographic ? orthographicSize : viewport.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    Vector3 local{ndc.x * halfW, ndc.y * halfH, viewport.z};
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    return {r.width != 0.0f ? (screen.x - r.x) / r.width : 0.0f,
            r.height != 0.0f ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are parallel, so the viewport point shifts the origin and not the
    // direction.
    if (orthographic) {
        return Ray(nearPoint, transform().forward());
    }
    // The direction comes from the near point, so nearClipPlane must not be 0 here.
    return Ray(transform().position(), nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // The z is a filler: the ray takes its depth from nearClipPlane.
    Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

Component* Camera::CloneInto(SceneObject& target) const {
    auto& c = target.AddComponent<Camera>();
    c.orthographic = orthographic;
    c.orthographicSize = orthographicSize;
    c.fieldOfView = fieldOfView;
    c.nearClipPlane = nearClipPlane;
    c.farClipPlane = farClipPlane;
    c.rect = rect;
    c.backgroundColor = backgroundColor;
    c.depth = depth;
    c.SetEnabled(enabled());
    return &c;
}

} // namespace engine
