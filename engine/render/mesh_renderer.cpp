/*
 * Looks up material slots by a bounds-checked index and copies a renderer's settings to another
 * object; the clone gets its own vector of materials, apart from the source's.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/scene_object.hpp"

namespace engine {

const Material* MeshRenderer::GetMaterial(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(materials.size())) {
        return nullptr;
    }
    return &materials[static_cast<size_t>(slot)];
}

Component* MeshRenderer::CloneInto(SceneObject& target) const {
    auto& r = target.AddComponent<MeshRenderer>();
    r.enabled = enabled;
    r.primitive = primitive;
    r.meshName = meshName;
    r.materials = materials;
    r.castShadows = castShadows;
    return &r;
}

} // namespace engine
