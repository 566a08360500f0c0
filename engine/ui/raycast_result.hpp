#pragma once

#include "engine/math/vector2.hpp"
#include "engine/object.hpp"

namespace engine {

class Graphic;
class SceneObject;

// One graphic under a screen point, as the event system's hit test finds it.
struct RaycastResult {
    Ref<Graphic> graphic;
    Ref<SceneObject> gameObject;
    int sortingOrder = 0;
    // Draw order: higher is drawn later (on top).
    int depth = 0;
    Vector2 screenPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

} // namespace engine
