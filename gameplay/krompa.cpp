#include "gameplay/krompa.hpp"

#include "gameplay/hazard_animation.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/saw.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

void Krompa::SetInfo(TrapType trapType, float /*duration*/, bool rotate) {
    type = trapType;
    Mirror(rotate);
    // A pooled copy comes back empty-handed from its last throw.
    if (engine::SceneObject* view = sawView.Get()) {
        view->SetActive(true);
    }
    // A pooled timer in game time, stopped with the Krompa when it goes back
    // to its pool.
    engine::Tweens::DelayedCall(ATTACK_DELAY, [this] { Attack(); }, false).SetTarget(this);
}

void Krompa::Attack() {
    engine::SoundCue::Raise("attack_krompa");
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger(HazardAnimation::ATTACK);
    }
}

void Krompa::SpawnSaw() {
    const ObjectPool& pool = ObjectPool::Current();
    if (Projectile* projectile = pool.SpawnProjectile(TrapType::Krompa)) {
        Saw* saw = dynamic_cast<Saw*>(projectile);
        if (saw == nullptr) {
            engine::Log::Error("Krompa: the Krompa projectile (" + projectile->gameObject().name + ") is not a saw");
            pool.DestroyProjectile(TrapType::Krompa, projectile);
        } else {
            saw->SetInfo(this, TrapType::Krompa);
            // The template gives the track's ends across the room; its
            // height is the row of this Krompa.
            const float trackY = transform().position().y + sawTrackHeight;
            saw->point1.y = trackY;
            saw->point2.y = trackY;
            if (engine::SceneObject* view = sawView.Get()) {
                view->SetActive(false);
            }
            const engine::Transform* release = sawPos.Get();
            const engine::Transform* turn = sawRot.Get();
            const engine::Vector3 from = release != nullptr ? release->position() : transform().position();
            saw->transform().SetPositionAndRotation({from.x, from.y, 0.0f},
                                                    turn != nullptr ? turn->rotation() : transform().rotation());
            saw->Throw(from);
        }
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger(HazardAnimation::IDLE);
    }
}
