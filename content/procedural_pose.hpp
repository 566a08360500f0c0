#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Transform;
} // namespace engine

// Poses a model built from primitives from its animator's state, so the
// renderer shows running, jumping, dying, winning and attacking without
// authored clips: limbs swing around their rest pose and the body bobs,
// leans or hops, in step with the state's normalised time. Runs after the
// animators have advanced, so the pose matches this frame's state.
class ProceduralPose final : public engine::Behaviour {
public:
    enum class Role { Body, ArmLeft, ArmRight, LegLeft, LegRight, Wing, Weapon };

    engine::Ref<engine::Animator> animator;
    // The model root that bobs, leans and hops (its rest is taken at start).
    engine::Ref<engine::Transform> model;

    // The limb swings about a point `pivotHeight` above its origin along its
    // own up axis; by default the upper end of a centred primitive (its y scale).
    void AddLimb(engine::Transform& limb, Role role, float pivotHeight = -1.0f);

    // A landing: the body squashes flat and springs back over
    // LAND_SQUASH_SECONDS of game time. Nothing under reduced motion.
    void Squash();
    static constexpr float LAND_SQUASH = 0.22f;
    static constexpr float LAND_SQUASH_SECONDS = 0.18f;
    // The share of the body's height the landing takes away now.
    float landingSquash() const;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Limb {
        engine::Ref<engine::Transform> transform;
        Role role;
        engine::Vector3 restEuler;
        engine::Vector3 restPosition;
        float halfLength;
    };
    // How the state moves the body, from its name.
    enum class Motion { Idle, Run, Air, Win, Die, Strike };
    static Motion MotionOf(const std::string& state);
    void Rest();
    std::vector<Limb> limbs_;
    // The state name last posed and its motion: the name is read every
    // frame, but searched only when it changes.
    std::string motionState_;
    Motion motion_ = Motion::Idle;
    bool motionKnown_ = false;
    engine::Vector3 modelRestPosition_;
    engine::Quaternion modelRestRotation_;
    engine::Vector3 modelRestScale_{1, 1, 1};
    bool captured_ = false;
    float landRemaining_ = 0.0f;
};
