/*
 * Runs a boss that throws two bombs at a fixed interval. Update only watches the clock; Attack
 * turns the boss to the player and triggers the attack animation, and that clip calls ThrowBomb at
 * the moment of release. Turn prepares the pitches that ThrowBomb reads later, so it has to run
 * before the clip does.
 */
#include "gameplay/boss_gorlina.hpp"

#include "gameplay/content_enums.hpp"
#include "gameplay/hazard_animation.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/projectile.hpp"

#include "engine/animation/animator.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

#include <cmath>

namespace {

// Local Euler angles (pitch, yaw) with the roll left as it was.
void Aim(engine::Transform* t, float pitch, float yaw) {
    if (t != nullptr) {
        t->SetLocalEulerAngles({pitch, yaw, t->localEulerAngles().z});
    }
}

} // namespace

void BossGorlina::SetInfo(engine::Transform* playerTransform, int hitPoints) {
    Boss::SetInfo(playerTransform, hitPoints);
    transform().SetRotation(engine::Quaternion::Euler(0.0f, -90.0f, 0.0f));
}

void BossGorlina::Update() {
    if (engine::Time::time > static_cast<double>(nextTimeAtk)) {
        Attack();
        // Counted from the frame that attacked, so a long frame delays later attacks instead of
        // bunching them: an attack at 3.02 sets the next one for after 8.02.
        nextTimeAtk = static_cast<float>(engine::Time::time) + duration;
    }
}

void BossGorlina::Attack() {
    // Without a player to turn to, the boss throws the way it faces.
    if (player) {
        Turn(player->position().x < transform().position().x);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger(HazardAnimation::ATTACK);
    }
}

void BossGorlina::Turn(bool left) {
    engine::Transform& t = transform();
    engine::Vector3 scale = t.localScale();
    // Only the sign carries the facing, and fabs makes it independent of the previous one: -1.2
    // turned left becomes 1.2, and turned left again stays 1.2.
    scale.z = left ? std::fabs(scale.z) : -std::fabs(scale.z);
    t.SetLocalScale(scale);
    if (engine::Transform* release = bombPoint.Get()) {
        const engine::Vector3 euler = release->localEulerAngles();
        release->SetLocalEulerAngles({euler.x, left ? 0.0f : 180.0f, euler.z});
    }
    // The right-hand pitches are the left-hand ones minus 180 degrees: 30 becomes -150 and 60
    // becomes -120.
    Aim(bombRotation1.Get(), left ? LEFT_PITCH_1 : RIGHT_PITCH_1, 0.0f);
    Aim(bombRotation2.Get(), left ? LEFT_PITCH_2 : RIGHT_PITCH_2, 0.0f);
}

void BossGorlina::ThrowBomb() {
    const ObjectPool& pool = ObjectPool::Current();
    const engine::Transform* release = bombPoint.Get();
    const engine::Vector3 from = release != nullptr ? release->position() : transform().position();
    for (const engine::Transform* aim : {bombRotation1.Get(), bombRotation2.Get()}) {
        if (Projectile* bomb = pool.SpawnProjectile(TrapType::Gorlina)) {
            // A null trap marks the bomb as the boss's: its explosion finds no owner to destroy,
            // and a hit is reported under the boss's cause.
            bomb->SetInfo(nullptr, TrapType::Gorlina);
            // Depth is set to 0 whatever the release point's own z is. Without an aim transform
            // the bomb takes the boss's rotation.
            bomb->transform().SetPositionAndRotation({from.x, from.y, 0.0f},
                                                     aim != nullptr ? aim->rotation() : transform().rotation());
        }
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger(HazardAnimation::IDLE);
    }
}
