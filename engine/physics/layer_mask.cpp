/*
 * Translates between layer names and numbers through the physics world's table and combines named
 * layers into a bit mask.
 */
#include "engine/physics/layer_mask.hpp"

#include "engine/physics/physics_world.hpp"

namespace engine {

int LayerMask::NameToLayer(std::string_view layerName) {
    return PhysicsWorld::Get().LayerByName(layerName);
}

std::string LayerMask::LayerToName(int layer) {
    return PhysicsWorld::Get().LayerName(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    unsigned mask = 0;
    for (std::string_view name : layerNames) {
        int layer = NameToLayer(name);
        // Shifting by -1 would be undefined, so unknown names are skipped. Layers 0 and 3 give 1 +
        // 8 = 9.
        if (layer >= 0) {
            mask |= 1u << layer;
        }
    }
    return static_cast<int>(mask);
}

} // namespace engine
