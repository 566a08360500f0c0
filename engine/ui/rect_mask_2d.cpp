/*
 * Copies a mask onto another object; only the enabled state carries over.
 */
#include "engine/ui/rect_mask_2d.hpp"

#include "engine/scene_object.hpp"

namespace engine {

Component* RectMask2D::CloneInto(SceneObject& target) const {
    auto& m = target.AddComponent<RectMask2D>();
    m.SetEnabled(enabled());
    return &m;
}

} // namespace engine
