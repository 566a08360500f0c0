/*
 * Poses a model and its limbs in code from the animator's current state name and normalized time.
 * AddLimb and Start record the rest pose; each LateUpdate then sorts the state into a motion,
 * works out swing, lift, bob, lean and squash, and writes them as offsets from that rest pose.
 * Because nothing is added to the previous frame's pose, errors do not build up and states can
 * change at any moment. Squash adds a short landing dip on top of any motion, and OnDisable puts
 * the rest pose back.
 */
#include "content/procedural_pose.hpp"

#include "gameplay/game_settings.hpp"

#include "engine/animation/animator.hpp"
#include "engine/math/mathf.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float TWO_PI = 2.0f * engine::Mathf::PI;

// Matches anywhere in the name and minds case: "FastRun" contains "Run", "running" does not.
bool Is(const std::string& state, const char* name) { return state.find(name) != std::string::npos; }

} // namespace

// The limb's current pose is recorded as its rest pose, so place it before adding it. A negative
// pivotHeight means the limb's own y scale is used; zero makes it turn about its centre.
void ProceduralPose::AddLimb(engine::Transform& limb, Role role, float pivotHeight) {
    // Primitives are centred; a capsule's half length is its y scale.
    float half = pivotHeight >= 0.0f ? pivotHeight : limb.localScale().y;
    limbs_.push_back({&limb, role, limb.localEulerAngles(), limb.localPosition(), half});
}

void ProceduralPose::Start() {
    if (engine::Transform* m = model.Get()) {
        modelRestPosition_ = m->localPosition();
        modelRestRotation_ = m->localRotation();
        modelRestScale_ = m->localScale();
        // Until this is set the rest values mean nothing, so Rest and LateUpdate leave the model
        // alone.
        captured_ = true;
    }
}

void ProceduralPose::OnDisable() {
    landRemaining_ = 0.0f;
    Rest();
}

// Only starts the countdown; LateUpdate applies it. A call during a squash starts it again at full
// depth, and with reduced motion on it does nothing.
void ProceduralPose::Squash() {
    if (!GameSettings::Instance().reducedMotion()) {
        landRemaining_ = LAND_SQUASH_SECONDS;
    }
}

float ProceduralPose::landingSquash() const {
    // Flat at the touch-down, springing back as the time runs out.
    return landRemaining_ <= 0.0f ? 0.0f : LAND_SQUASH * landRemaining_ / LAND_SQUASH_SECONDS;
}

void ProceduralPose::Rest() {
    for (auto& l : limbs_) {
        if (engine::Transform* t = l.transform.Get()) {
            t->SetLocalEulerAngles(l.restEuler);
            t->SetLocalPosition(l.restPosition);
        }
    }
    if (engine::Transform* m = model.Get(); m && captured_) {
        m->SetLocalPosition(modelRestPosition_);
        m->SetLocalRotation(modelRestRotation_);
        m->SetLocalScale(modelRestScale_);
    }
}

ProceduralPose::Motion ProceduralPose::MotionOf(const std::string& state) {
    // The first match wins, so the order matters: "JumpAttack" is Air, not Strike, and "RunAttack"
    // is Run.
    if (Is(state, "Run")) {
        return Motion::Run;
    }
    if (Is(state, "Fall") || Is(state, "Jump")) {
        return Motion::Air;
    }
    if (Is(state, "Win")) {
        return Motion::Win;
    }
    if (Is(state, "Die")) {
        return Motion::Die;
    }
    if (Is(state, "Attack") || Is(state, "Fire") || Is(state, "Throw") || Is(state, "Shoot")) {
        return Motion::Strike;
    }
    return Motion::Idle;
}

void ProceduralPose::LateUpdate() {
    engine::Animator* a = animator.Get();
    // Without an animator the last pose stays and the landing countdown stands still.
    if (!a) {
        return;
    }
    const std::string& state = a->currentStateName();
    // The name is searched only when it changes. The flag covers the first frame, when an empty
    // state name would equal the still empty stored one.
    if (!motionKnown_ || state != motionState_) {
        motion_ = MotionOf(state);
        motionState_ = state;
        motionKnown_ = true;
    }
    const float t = a->normalizedTime();
    // Only the fraction of the time counts, so loops repeat: 2.25 gives a quarter turn, where the
    // sine is 1.
    const float phase = TWO_PI * (t - std::floor(t));
    const float once = engine::Mathf::Clamp01(t); // for clips that do not loop

    // Per state: limb swing (degrees about the limb's x axis), arm lift
    // (degrees about z, away from the body) and body bob/lean/hop/squash.
    float legSwing = 0, armSwing = 0, armLift = 0, wingFlap = 0, weaponSwing = 0;
    float bob = 0, lean = 0, squash = 0;
    if (motion_ == Motion::Run) {
        legSwing = 35.0f * std::sin(phase);
        armSwing = -30.0f * std::sin(phase);
        bob = 0.05f * std::fabs(std::sin(phase));
        lean = 8.0f;
    } else if (motion_ == Motion::Air) {
        legSwing = 20.0f;
        armLift = 70.0f + 10.0f * std::sin(phase);
        wingFlap = 40.0f * std::sin(phase * 2.0f);
    } else if (motion_ == Motion::Win) {
        armLift = 120.0f + 25.0f * std::sin(phase * 2.0f);
        bob = 0.18f * std::fabs(std::sin(phase));
    } else if (motion_ == Motion::Die) {
        // A squash into the floor, then flat.
        squash = 0.45f * engine::Mathf::Clamp01(once * 2.5f);
        // The squash is complete at 0.4 of the clip and the arms at a third; both then hold, since
        // the time is clamped.
        armLift = 90.0f * engine::Mathf::Clamp01(once * 3.0f);
    } else if (motion_ == Motion::Strike) {
        // Wind up, then strike: a lean forward with a quick squash.
        float strike = std::sin(engine::Mathf::PI * once);
        // The sine rises from 0 to 1 at mid-clip and returns to 0. The negative squash stretches:
        // at the peak the height is 1.12 and the width 0.94 of rest.
        lean = 18.0f * strike;
        squash = -0.12f * strike;
        weaponSwing = 70.0f * strike;
        armSwing = -40.0f * strike;
        wingFlap = 30.0f * std::sin(phase * 3.0f);
    } else {
        // Idle and everything else: breathing, and wings keep beating.
        squash = 0.03f * std::sin(phase);
        wingFlap = 25.0f * std::sin(phase * 2.0f);
    }

    if (landRemaining_ > 0.0f) {
        // Stops at zero, so the last frame adds no squash.
        landRemaining_ = std::max(0.0f, landRemaining_ - engine::Time::deltaTime);
        squash += landingSquash();
    }

    for (auto& l : limbs_) {
        engine::Transform* tr = l.transform.Get();
        if (!tr) {
            continue;
        }
        engine::Vector3 e = l.restEuler;
        switch (l.role) {
        case Role::LegLeft: e.x += legSwing; break;
        case Role::LegRight: e.x -= legSwing; break;
        case Role::ArmLeft: e.x -= armSwing; e.z -= armLift; break;
        case Role::ArmRight: e.x += armSwing; e.z += armLift; break;
        case Role::Wing: e.z += wingFlap; break;
        case Role::Weapon: e.x += weaponSwing; break;
        case Role::Body: break;
        }
        // Limbs swing about their upper end (shoulder, hip), not their middle.
        const engine::Quaternion rest = engine::Quaternion::Euler(l.restEuler);
        const engine::Quaternion now = engine::Quaternion::Euler(e);
        // With half length 0.5 and an unrotated rest at the origin, the pivot is (0, 0.5, 0); a
        // half turn about x carries the centre to (0, 1, 0) while the pivot stays put.
        const engine::Vector3 pivot = l.restPosition + rest * engine::Vector3{0, l.halfLength, 0};
        tr->SetLocalRotation(now);
        // The product is the turn made since rest; with no swing it is identity and the limb lands
        // on its rest position.
        tr->SetLocalPosition(pivot + (now * engine::Quaternion::Inverse(rest)) * (l.restPosition - pivot));
    }
    if (engine::Transform* m = model.Get(); m && captured_) {
        m->SetLocalPosition(modelRestPosition_ + engine::Vector3{0, bob, 0});
        m->SetLocalRotation(modelRestRotation_ * engine::Quaternion::Euler(lean, 0, 0));
        // A squash of 0.45 gives 0.55 of the height and 1.225 of the width and depth.
        m->SetLocalScale({modelRestScale_.x * (1.0f + squash * 0.5f), modelRestScale_.y * (1.0f - squash),
                          modelRestScale_.z * (1.0f + squash * 0.5f)});
    }
}
