#pragma once

#include "gameplay/boss.hpp"

#include "engine/object.hpp"

#include <vector>

namespace engine {
class Animator;
class Transform;
} // namespace engine

// The jumping shooter: every six seconds it fires a fan of three shots
// toward the player's side; every three seconds it may hop to the nearest
// boss platform toward the player. Its attack clip calls CauseDamage (the
// fan) and EndAttack.
class BossGorlo final : public Boss {
public:
    static constexpr float ATTACK_INTERVAL = 6.0f;
    static constexpr float JUMP_CHECK_INTERVAL = 3.0f;
    static constexpr float JUMP_SECONDS = 0.75f;
    // Hop height onto a higher platform, and onto one level or lower.
    static constexpr float JUMP_UP_HEIGHT = 1.5f;
    static constexpr float JUMP_DOWN_HEIGHT = 3.0f;
    // The boss lands this far in front of the platform's point.
    static constexpr float LANDING_Z = -0.5f;
    // Platforms this far or further are never jumped to.
    static constexpr float MAX_JUMP_DISTANCE = 999.0f;
    static constexpr float FAN_PITCH = 45.0f;

    void SetInfo(engine::Transform* playerTransform, int hitPoints) override;
    // Clip event: the fan of three shots leaves the muzzle.
    void CauseDamage();
    // Clip event: the attack is over; jump checks may run again.
    void EndAttack();
    // The platform the jump check would choose now; nullptr to stay.
    engine::Transform* ChooseJumpTarget() const;

    std::vector<engine::Ref<engine::Transform>> platforms;
    engine::Ref<engine::Transform> bulletPoint; // muzzle
    engine::Ref<engine::Animator> animator;
    // Seconds until the next attack; the template's value at first.
    float attackDuration = 3.0f;
    // Game time of the next jump check; the template's value at first.
    float durationFollow = 2.0f;
    engine::Ref<engine::Transform> currentPlatform;
    bool isAttack = false;
    bool isJump = false;

protected:
    void Update() override;

private:
    void Attack();
    void CheckJump();
    void JumpTo(engine::Transform& target);
    void Land();
    // The local scale that turns the model toward +x (z = -1) or -x (z = 1).
    static engine::Vector3 FacingScale(bool towardRight);
};
