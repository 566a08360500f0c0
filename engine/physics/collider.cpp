#include "engine/physics/collider.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/scene_object.hpp"

namespace engine {

Collider::Collider() {
    PhysicsWorld::Get().Register(*this);
}

Collider::~Collider() {
    PhysicsWorld::Get().Unregister(*this);
}

bool Collider::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && gameObject().activeInHierarchy();
}

Bounds Collider::bounds() const {
    // The cache is the world's bookkeeping, not part of the collider's value.
    auto& self = const_cast<Collider&>(*this);
    PhysicsWorld::Get().Refresh(self);
    return proxy_.shape.bounds;
}

void Collider::CopyBaseTo(Collider& copy) const {
    copy.enabled_ = enabled_;
    copy.isTrigger_ = isTrigger_;
}

} // namespace engine
