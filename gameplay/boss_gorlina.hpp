#pragma once

#include "gameplay/boss.hpp"

#include "engine/object.hpp"

namespace engine {
class Animator;
class Transform;
} // namespace engine

// The bomb-throwing boss: every `duration` seconds it turns toward the
// player and throws two bouncing bombs at two angles. Its attack clip calls
// ThrowBomb.
class BossGorlina final : public Boss {
public:
    // Game time of the first attack.
    static constexpr float FIRST_ATTACK_TIME = 3.0f;
    // Throw pitches facing left, and facing right.
    static constexpr float LEFT_PITCH_1 = 30.0f;
    static constexpr float LEFT_PITCH_2 = 60.0f;
    static constexpr float RIGHT_PITCH_1 = -150.0f;
    static constexpr float RIGHT_PITCH_2 = -120.0f;

    void SetInfo(engine::Transform* playerTransform, int hitPoints) override;
    // Clip event: two bombs leave the release point.
    void ThrowBomb();

    float duration = 5.0f; // seconds between attacks
    engine::Ref<engine::Transform> bombPoint;
    engine::Ref<engine::Transform> bombRotation1;
    engine::Ref<engine::Transform> bombRotation2;
    float nextTimeAtk = FIRST_ATTACK_TIME; // game time of the next attack
    engine::Ref<engine::Animator> anim;

protected:
    void Update() override;

private:
    void Attack();
    void Turn(bool left);
};
