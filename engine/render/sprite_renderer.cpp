/*
 * Copies a sprite renderer's settings to a component newly added to the target; a new field must
 * be copied here too.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/scene_object.hpp"

namespace engine {

Component* SpriteRenderer::CloneInto(SceneObject& target) const {
    auto& r = target.AddComponent<SpriteRenderer>();
    r.enabled = enabled;
    r.sprite = sprite;
    r.color = color;
    r.size = size;
    r.sortingOrder = sortingOrder;
    r.flipX = flipX;
    r.flipY = flipY;
    return &r;
}

} // namespace engine
