#pragma once

#include "engine/math/vector2.hpp"
#include "engine/object.hpp"
#include "engine/ui/raycast_result.hpp"

namespace engine {

class SceneObject;

// What a pointer handler receives: where the pointer is and which objects
// the current press involves. Positions are screen pixels (origin lower left).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    // Movement since the previous event of this press.
    Vector2 delta;
    Vector2 pressPosition;
    // The topmost hit-testable graphic under the pointer now.
    RaycastResult pointerCurrentRaycast;
    // The graphic hit when the press began.
    RaycastResult pointerPressRaycast;
    // The object that took the press (its down handler, else its click handler).
    Ref<SceneObject> pointerPress;
    // The object hit when the press began.
    Ref<SceneObject> rawPointerPress;
    // The object that takes the drags of this press.
    Ref<SceneObject> pointerDrag;
    bool dragging = false;
    // A click is still possible (no drag has taken the press away).
    bool eligibleForClick = false;
    // A handler may mark the event used; nothing in the engine reads it.
    bool used = false;
};

} // namespace engine
