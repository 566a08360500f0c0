/*
 * Reads the transform through the collider, which must still exist.
 */
#include "engine/physics/raycast_hit.hpp"

#include "engine/physics/collider.hpp"

namespace engine {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

} // namespace engine
