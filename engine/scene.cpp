/*
 * Appends live roots to the caller's list without clearing it; the destructor needs SceneObject
 * complete here.
 */
#include "engine/scene.hpp"

#include "engine/scene_object.hpp"

namespace engine {

Scene::~Scene() = default;

void Scene::GetRootGameObjects(std::vector<SceneObject*>& out) const {
    for (const auto& r : roots_) {
        if (r->IsAlive()) {
            out.push_back(r.get());
        }
    }
}

} // namespace engine
