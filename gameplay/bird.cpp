#include "gameplay/bird.hpp"

#include "gameplay/object_pool.hpp"
#include "gameplay/projectile.hpp"

#include "engine/audio/sound_cue.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

void Bird::SetInfo(TrapType trapType, float /*duration*/, bool /*rotate*/) {
    startpos = transform().position();
    type = trapType;
    const engine::Vector3 here = transform().position();
    const engine::Vector3 dropPoint{here.x, startpos.y - DIVE_DEPTH, here.z};
    // A bird returned early by an end event has its tweens stopped with it,
    // so neither the drop nor the return acts on a copy that dives again.
    engine::Tweens::Move(transform(), dropPoint, DIVE_SECONDS).SetEase(engine::Ease::Linear).OnComplete([this] {
        Drop();
    });
}

void Bird::Drop() {
    const engine::Vector3 dropPoint = transform().position();
    if (Projectile* drop = ObjectPool::Current().SpawnProjectile(TrapType::SkreeBird)) {
        drop->SetInfo(this, TrapType::SkreeBird);
        engine::SoundCue::Raise("attack_skreebird");
        const engine::Transform* point = spawnPoint.Get();
        drop->transform().SetPositionAndRotation(dropPoint, point != nullptr ? point->rotation() : transform().rotation());
        drop->transform().SetLocalScale(engine::Vector3::one());
    }
    engine::Tweens::Move(transform(), startpos, DIVE_SECONDS).SetEase(engine::Ease::Linear).OnComplete([this] {
        SelfDestroy(TrapType::SkreeBird);
    });
}
