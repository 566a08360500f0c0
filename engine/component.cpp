/*
 * Passes questions about name, tag and transform on to the owning object. The owner is still null
 * while a component is being constructed, so constructors must not call these.
 */
#include "engine/component.hpp"

#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

Component* Component::CloneInto(SceneObject& target) const {
    Log::Warning("A component of '" + owner_->name + "' cannot be copied; the copy '" + target.name +
                 "' is built without it");
    return nullptr;
}

} // namespace engine
