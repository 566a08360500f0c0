/*
 * Moves a bomb along its forward axis, mirrors its heading at walls and blows it up once its
 * bounces are used up. SetInfo resets the count for each new throw, Update drives BounceCheck and
 * then the step, and Explode hands the bomb back to the pool. Touching the player ends the game
 * but leaves the flight alone.
 */
#include "gameplay/bomb.hpp"

#include "gameplay/game_effect_type.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/trap.hpp"

#include "engine/audio/sound_cue.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

void Bomb::SetInfo(Trap* firingTrap, TrapType projectileType) {
    numOfBouncing = 0;
    Projectile::SetInfo(firingTrap, projectileType);
}

void Bomb::Update() {
    if (numOfBouncing >= maxNumOfBouncing) {
        Explode();
        return;
    }
    // The check comes before the step, so a bounce already steers this frame's movement. The last
    // allowed bounce still gets its step; the explosion follows on the next Update.
    BounceCheck();
    engine::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * (speed * engine::Time::deltaTime));
}

void Bomb::BounceCheck() {
    engine::Transform& t = transform();
    ray = engine::Ray(t.position(), t.forward());
    const int count = engine::Physics::RaycastNonAlloc(ray, hits.data(), MAX_HITS, BOUNCE_LOOKAHEAD, wallBoucing);
    if (count < 1) {
        return;
    }
    const engine::Vector3 n = hits[0].normal;
    const engine::Vector3 f = t.forward();
    // Mirror formula f - 2(f·n)n: flying along f = (1,0,0) into a wall with n = (-1,0,0) gives a
    // dot of -1 and a reflected heading of (-1,0,0).
    const engine::Vector3 reflected = f - n * (2.0f * engine::Vector3::Dot(f, n));
    t.SetRotation(engine::Quaternion::LookRotation(reflected, engine::Vector3::up()));
    numOfBouncing += 1;
}

void Bomb::Explode() {
    engine::SoundCue::Raise("bomb_explode");
    if (Trap* owner = trap.Get()) {
        owner->SelfDestroy(TrapType::Gorlina);
    }
    const ObjectPool& pool = ObjectPool::Current();
    engine::SceneObject* explosion = pool.SpawnGameEffect(GameEffectType::EggExplosion);
    // Read before the bomb goes to the pool, so the explosion's place does not depend on what the
    // pool does with the transform.
    const engine::Vector3 at = transform().position();
    pool.DestroyProjectile(TrapType::Gorlina, this);
    if (explosion != nullptr) {
        explosion->transform().SetPosition(at);
    }
    numOfBouncing = 0;
}

void Bomb::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        // BossGorlina passes a null trap to SetInfo, and that choice decides which cause is
        // reported here.
        GameManager::Instance().EndGame(trap ? "GorlinaBomb" : "Boss_GorlinaBomb");
    }
}
