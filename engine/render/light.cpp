/*
 * Clones a light by adding a new one to the target object and copying its settings field by field.
 */
#include "engine/render/light.hpp"

#include "engine/scene_object.hpp"

namespace engine {

Component* Light::CloneInto(SceneObject& target) const {
    auto& l = target.AddComponent<Light>();
    l.enabled = enabled;
    l.type = type;
    l.color = color;
    l.intensity = intensity;
    l.range = range;
    l.spotAngle = spotAngle;
    return &l;
}

} // namespace engine
