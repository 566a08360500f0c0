/*
 * Clones a raycaster onto another object, carrying over whether it is enabled.
 */
#include "engine/ui/graphic_raycaster.hpp"

#include "engine/scene_object.hpp"

namespace engine {

Component* GraphicRaycaster::CloneInto(SceneObject& target) const {
    auto& r = target.AddComponent<GraphicRaycaster>();
    r.SetEnabled(enabled());
    return &r;
}

} // namespace engine
