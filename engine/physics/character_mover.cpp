#include "engine/physics/character_mover.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/physics/shape_geometry.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Push-out directions at least this far up count as ground, this far down as
// a ceiling; anything between is a wall.
constexpr float GROUND_NORMAL_Y = 0.5f;
constexpr int MAX_SUBSTEPS = 64;
constexpr int RESOLVE_PASSES = 4;
// Pushes leave this gap so the next test does not find the same contact.
constexpr float CONTACT_GAP = 1e-5f;
// Room around the capsule's box within which a blocker is tested exactly.
constexpr float NEAR_MARGIN = 1e-2f;

CollisionFlags Classify(Vector3 normal) {
    if (normal.y >= GROUND_NORMAL_Y) {
        return CollisionFlags::Below;
    }
    if (normal.y <= -GROUND_NORMAL_Y) {
        return CollisionFlags::Above;
    }
    return CollisionFlags::Sides;
}

// Per-process scratch: Move runs no game code, so it is never re-entered.
std::vector<Collider*>& Blockers() {
    static std::vector<Collider*> list = [] {
        std::vector<Collider*> room;
        room.reserve(256);
        return room;
    }();
    return list;
}

} // namespace

CharacterMover::CharacterMover(Vector3 center, float radius, float height)
    : center_(center), radius_(radius), height_(height) {}

void CharacterMover::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void CharacterMover::SetRadius(float value) {
    radius_ = value;
    ShapeChanged();
}

void CharacterMover::SetHeight(float value) {
    height_ = value;
    ShapeChanged();
}

void CharacterMover::BuildWorldShape(detail::WorldShape& out) const {
    detail::MakeCapsuleShape(transform(), center_, radius_, height_, detail::AXIS_Y, out);
}

CollisionFlags CharacterMover::Move(Vector3 delta) {
    if (!isActiveAndEnabled()) {
        return CollisionFlags::None;
    }
    auto& world = PhysicsWorld::Get();
    Transform& t = transform();
    Vector3 start = t.position();
    // The world keeps the capsule's shape up to date with its placement (the
    // last move ends by placing it), so a move that follows one reads it
    // from there instead of building it again.
    world.Refresh(*this);
    const detail::WorldShape& shape = PhysicsWorld::ShapeOf(*this);
    Vector3 off0 = shape.p0 - start;
    Vector3 off1 = shape.p1 - start;
    float r = shape.radius;
    float probe = std::max(skinWidth_, 1e-3f);

    Bounds region = shape.bounds;
    Bounds end = shape.bounds;
    end.min += delta;
    end.max += delta;
    region.Encapsulate(end);
    auto& blockers = Blockers();
    world.GatherBlockers(*this, region.Expanded(probe + r), blockers);

    // The capsule's box around its position, grown by a margin far above
    // float error: a blocker whose box stays clear of it cannot touch the
    // capsule, and the exact test (a search, for boxes) is spared.
    const float grow = r + NEAR_MARGIN;
    const Vector3 boxLow{std::min(off0.x, off1.x) - grow, std::min(off0.y, off1.y) - grow,
                         std::min(off0.z, off1.z) - grow};
    const Vector3 boxHigh{std::max(off0.x, off1.x) + grow, std::max(off0.y, off1.y) + grow,
                          std::max(off0.z, off1.z) + grow};
    auto clear = [&](const Collider& c, Vector3 at) {
        return !PhysicsWorld::ShapeOf(c).bounds.Intersects(Bounds(at + boxLow, at + boxHigh));
    };

    CollisionFlags flags = CollisionFlags::None;
    Vector3 pos = start;
    auto resolve = [&]() {
        for (int pass = 0; pass < RESOLVE_PASSES; ++pass) {
            bool pushed = false;
            for (Collider* c : blockers) {
                if (clear(*c, pos)) {
                    continue;
                }
                Vector3 n;
                float depth = 0.0f;
                if (detail::CapsulePenetration(pos + off0, pos + off1, r, PhysicsWorld::ShapeOf(*c), n,
                                               depth) &&
                    depth > 0.0f) {
                    pos += n * (depth + CONTACT_GAP);
                    flags |= Classify(n);
                    pushed = true;
                }
            }
            if (!pushed) {
                break;
            }
        }
    };

    // Sub-steps of at most half the radius keep the capsule from skipping
    // through anything thinner than itself.
    float length = delta.Magnitude();
    float maxStep = std::max(r * 0.5f, 1e-3f);
    int steps = std::clamp(static_cast<int>(std::ceil(length / maxStep)), 1, MAX_SUBSTEPS);
    Vector3 stepDelta = delta / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        pos += stepDelta;
        resolve();
    }

    if (!HasFlags(flags, CollisionFlags::Below)) {
        Vector3 down = Vector3::down() * probe;
        for (Collider* c : blockers) {
            if (clear(*c, pos + down)) {
                continue;
            }
            Vector3 n;
            float depth = 0.0f;
            if (detail::CapsulePenetration(pos + off0 + down, pos + off1 + down, r, PhysicsWorld::ShapeOf(*c),
                                           n, depth) &&
                n.y >= GROUND_NORMAL_Y) {
                flags |= CollisionFlags::Below;
                break;
            }
        }
    }

    if (!(pos == start)) {
        t.SetPosition(pos);
        world.Refresh(*this);
    }
    Vector3 moved = pos - start;
    velocity_ = Time::deltaTime > 0.0f ? moved / Time::deltaTime : Vector3::zero();
    collisionFlags_ = flags;
    return flags;
}

Component* CharacterMover::CloneInto(SceneObject& target) const {
    auto& copy = target.AddComponent<CharacterMover>(center_, radius_, height_);
    copy.skinWidth_ = skinWidth_;
    CopyBaseTo(copy);
    return &copy;
}

} // namespace engine
