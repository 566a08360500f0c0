#include "gameplay/gorlo.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/hazard_animation.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/projectile.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

void Gorlo::SetInfo(TrapType trapType, float life, bool rotate) {
    type = trapType;
    StartLifeTimer(life);
    Mirror(rotate);
    if (engine::Transform* muzzle = projectilePos.Get()) {
        const engine::Vector3 euler = muzzle->localEulerAngles();
        muzzle->SetLocalEulerAngles({euler.x, rotate ? 180.0f : 0.0f, euler.z});
    }
}

void Gorlo::Update() {
    if (engine::Time::time <= static_cast<double>(duration)) {
        return;
    }
    if (engine::Animator* body = gorloAnim.Get()) {
        body->SetTrigger(HazardAnimation::ATTACK);
        body->SetTrigger(HazardAnimation::IDLE);
    }
    duration = static_cast<float>(engine::Time::time) + ATTACK_INTERVAL;
}

void Gorlo::CannonAttack() {
    if (engine::Animator* cannon = cannonAnim.Get()) {
        cannon->SetTrigger(HazardAnimation::ATTACK);
        cannon->SetTrigger(HazardAnimation::IDLE);
    }
}

void Gorlo::Fire() {
    Projectile* shot = ObjectPool::Current().SpawnProjectile(TrapType::Gorlo);
    if (shot == nullptr) {
        return;
    }
    shot->SetInfo(this, TrapType::Gorlo);
    engine::SoundCue::Raise("attack_gorlo");
    Flash();
    if (const engine::Transform* muzzle = projectilePos.Get()) {
        shot->transform().SetPositionAndRotation(muzzle->position(), muzzle->rotation());
    }
}

void Gorlo::Flash() {
    ReturnFlash();
    engine::SceneObject* shown = ObjectPool::Current().SpawnTrapEffect(TrapType::Gorlo);
    flash = shown;
    if (shown == nullptr) {
        return;
    }
    if (const engine::Transform* point = effectPoint.Get()) {
        shown->transform().SetPositionAndRotation(point->position(), point->rotation());
    }
    // A pooled timer in game time, stopped with this Gorlo when it goes back
    // to its pool; ReturnFlash also covers a flash it leaves on show.
    engine::Tweens::DelayedCall(FLASH_SECONDS, [this] { ReturnFlash(); }, false).SetTarget(this);
}

void Gorlo::ReturnFlash() {
    engine::SceneObject* shown = flash.Get();
    flash.Reset();
    // Without a game manager (the scene is being torn down) there is no
    // pool to give it back to, and asking for one would make a manager.
    if (shown != nullptr && shown->activeInHierarchy() && GameManager::HasInstance()) {
        ObjectPool::Current().DestroyTrapEffect(TrapType::Gorlo, shown);
    }
}

void Gorlo::OnDisable() {
    Trap::OnDisable();
    ReturnFlash();
}
