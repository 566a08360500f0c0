#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector3.hpp"

// A short shake of the camera it sits on: a lost heart or a hit on the
// boss jolts the view. The shake runs on real time (a hit slows the game
// down, the jolt stays short), holds while the game is paused and never
// happens under reduced motion. It draws nothing from the shared random
// generator, so a run plays the same with or without it.
class CameraShake final : public engine::Behaviour {
public:
    static constexpr float HEART_LOST_SECONDS = 0.3f;
    static constexpr float HEART_LOST_STRENGTH = 0.35f;
    static constexpr float BOSS_HIT_SECONDS = 0.2f;
    static constexpr float BOSS_HIT_STRENGTH = 0.2f;

    // Shakes the scene's camera for `seconds` with offsets up to `strength`
    // world units; a stronger or longer shake under way is kept. Nothing
    // happens without a camera shake in the scene or under reduced motion.
    static void Shake(float seconds, float strength);
    // The shake on the scene's camera, or nullptr.
    static CameraShake* Current();

    bool IsShaking() const { return remaining_ > 0.0f; }
    // How far the camera stands from its rest position now.
    engine::Vector3 Offset() const { return offset_; }

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Begin(float seconds, float strength);

    engine::Vector3 rest_;
    engine::Vector3 offset_;
    float remaining_ = 0.0f;
    float duration_ = 0.0f;
    float strength_ = 0.0f;
    float phase_ = 0.0f;
};
