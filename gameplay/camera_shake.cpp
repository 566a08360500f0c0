/*
 * Jolts the camera with a fading sine wobble around its rest position. Shake finds the registered
 * camera and calls Begin, which sets strength and time; LateUpdate then writes the local position
 * each frame until the time runs out. The rest position is the base for every write, so it must be
 * taken only while no offset is applied.
 */
#include "gameplay/camera_shake.hpp"

#include "gameplay/game_settings.hpp"

#include "engine/object.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The scene's one shake; a weak handle, so a destroyed camera reads absent.
engine::Ref<CameraShake>& Registered() {
    static engine::Ref<CameraShake> current;
    return current;
}

// Two unrelated frequencies give an irregular wobble without random draws.
constexpr float X_RATE = 71.0f;
constexpr float Y_RATE = 53.0f;

} // namespace

void CameraShake::Shake(float seconds, float strength) {
    if (GameSettings::Instance().reducedMotion() || seconds <= 0.0f || strength <= 0.0f) {
        return;
    }
    if (CameraShake* shake = Current()) {
        shake->Begin(seconds, strength);
    }
}

CameraShake* CameraShake::Current() {
    CameraShake* shake = Registered().Get();
    return shake != nullptr && shake->isActiveAndEnabled() ? shake : nullptr;
}

void CameraShake::Awake() {
    Registered() = engine::Ref<CameraShake>(this);
    rest_ = transform().localPosition();
}

void CameraShake::Begin(float seconds, float strength) {
    if (remaining_ <= 0.0f) {
        // Taken afresh for each new shake, since the camera may have been moved since the last
        // one. A shake under way skips this, or its current offset would become part of the rest
        // position.
        rest_ = transform().localPosition();
        phase_ = 0.0f;
        remaining_ = duration_ = seconds;
        strength_ = strength;
        return;
    }
    // Over a shake under way: the stronger of the two, for the longer time.
    strength_ = std::max(strength_ * remaining_ / std::max(duration_, 1e-3f), strength);
    // With 0.15 s left of a 0.3 s shake at 0.35, the faded strength is 0.175; a new 0.2 s shake at
    // 0.2 wins on both counts. Resetting duration_ too starts the fade again from 1.
    remaining_ = duration_ = std::max(remaining_, seconds);
}

void CameraShake::LateUpdate() {
    if (remaining_ <= 0.0f || engine::Time::paused) {
        return;
    }
    remaining_ = std::max(0.0f, remaining_ - engine::Time::unscaledDeltaTime);
    if (remaining_ <= 0.0f || GameSettings::Instance().reducedMotion()) {
        remaining_ = 0.0f;
        strength_ = 0.0f;
        offset_ = engine::Vector3::zero();
        // Puts the camera back exactly, so no offset is left behind when the shake ends or reduced
        // motion is switched on midway.
        transform().SetLocalPosition(rest_);
        return;
    }
    phase_ += engine::Time::unscaledDeltaTime;
    // Falls in a straight line from 1 to 0: with 0.1 s left of 0.2 s, a strength of 0.2 allows at
    // most 0.1 on each axis.
    const float fade = remaining_ / std::max(duration_, 1e-3f);
    offset_ = engine::Vector3(std::sin(phase_ * X_RATE), std::sin(phase_ * Y_RATE + 1.3f), 0.0f) * (strength_ * fade);
    transform().SetLocalPosition(rest_ + offset_);
}

void CameraShake::OnDisable() {
    // An idle shake leaves the position alone, since rest_ may be out of date by then.
    if (remaining_ > 0.0f) {
        transform().SetLocalPosition(rest_);
    }
    remaining_ = 0.0f;
    strength_ = 0.0f;
    offset_ = engine::Vector3::zero();
}
