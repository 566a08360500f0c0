#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/ray.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

// A view of the scene: it looks along its transform's forward (+z) with its
// up as up. Screen points are pixels (origin lower left) with z the
// distance in world units in front of the camera along its forward; viewport
// points run 0..1 over the camera's part of the screen.
class Camera final : public Behaviour {
public:
    // The first enabled camera tagged "MainCamera" (else the first enabled
    // camera), or nullptr.
    static Camera* main();

    bool orthographic = false;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    // The vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The part of the screen drawn into, as fractions (default: all of it).
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Cameras draw in increasing depth.
    float depth = 0.0f;

    // The pixel rectangle on the screen; its size; width / height.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the camera (the near plane for orthographic views) through the point.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
