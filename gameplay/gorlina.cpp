/*
 * SetInfo poses the thrower for its side and triggers the attack; the attack clip then calls
 * ThrowBomb, which takes a bomb from the pool, places it and triggers idle. Empty references are
 * skipped.
 */
#include "gameplay/gorlina.hpp"

#include "gameplay/hazard_animation.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/projectile.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/transform.hpp"

void Gorlina::SetInfo(TrapType trapType, float /*duration*/, bool rotate) {
    type = trapType;
    Mirror(rotate);
    if (engine::Transform* release = bombPoint.Get()) {
        const engine::Vector3 euler = release->localEulerAngles();
        release->SetLocalEulerAngles({euler.x, rotate ? 180.0f : 0.0f, euler.z});
    }
    if (engine::Transform* aim = bombRotation.Get()) {
        const engine::Vector3 euler = aim->localEulerAngles();
        // The two pitches are half a turn apart (45 - 180 = -135). Yaw is set to 0 on both sides,
        // so the pitch alone turns the throw around; roll is kept.
        aim->SetLocalEulerAngles({rotate ? MIRRORED_THROW_PITCH : THROW_PITCH, 0.0f, euler.z});
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger(HazardAnimation::ATTACK);
    }
}

void Gorlina::ThrowBomb() {
    if (Projectile* bomb = ObjectPool::Current().SpawnProjectile(TrapType::Gorlina)) {
        bomb->SetInfo(this, TrapType::Gorlina);
        engine::SoundCue::Raise("attack_gorlina");
        const engine::Transform* release = bombPoint.Get();
        const engine::Transform* aim = bombRotation.Get();
        // Without a release point or an aim, the thrower's own transform stands in.
        const engine::Vector3 from = release != nullptr ? release->position() : transform().position();
        bomb->transform().SetPositionAndRotation({from.x, from.y, 0.0f},
                                                 aim != nullptr ? aim->rotation() : transform().rotation());
    }
    // Also reached when the pool gave no bomb, so idle is still triggered.
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger(HazardAnimation::IDLE);
    }
}
