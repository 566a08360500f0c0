#pragma once

#include "engine/math/vector3.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision_flags.hpp"

namespace engine {

// A capsule standing upright (along the object's local y axis) that moves
// only when told to, colliding with and sliding along solid colliders.
//
// Move(delta) sweeps the capsule in short sub-steps; after each one it is
// pushed out of every solid (non-trigger) collider whose layer interacts
// with the mover's object layer in the collision matrix, so motion into a
// surface is cancelled and motion along it is kept. Colliders on the mover's
// own object and its descendants are ignored. Trigger colliders never block,
// but the mover is itself a (solid) collider: triggers report it on fixed
// steps, and queries and other movers see it.
//
// A disabled mover (or one on an inactive object) ignores Move altogether.
class CharacterMover final : public Collider {
public:
    CharacterMover() = default;
    CharacterMover(Vector3 center, float radius, float height);

    // Moves by `delta` (world units) with collision; returns the contacts.
    CollisionFlags Move(Vector3 delta);

    // The last Move touched ground: a surface below, facing up, met while
    // moving or lying within `skinWidth` under the capsule at the end.
    bool isGrounded() const { return HasFlags(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    // Distance actually moved by the last Move over the frame time (zero
    // while game time stands still).
    Vector3 velocity() const { return velocity_; }

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    // Tip to tip, never shorter than the diameter.
    float height() const { return height_; }
    void SetHeight(float value);
    // How far below the capsule ground still counts as touched.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float value) { skinWidth_ = value; }

protected:
    void BuildWorldShape(detail::WorldShape& out) const override;
    Component* CloneInto(SceneObject& target) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float skinWidth_ = 0.08f;
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_ = Vector3::zero();
};

} // namespace engine
