/*
 * Moves the shot forward each frame and answers its triggers: the player is hit on entry and again
 * while inside, and the ground ends the shot through SelfDestroy.
 */
#include "gameplay/gorlo_projectile.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/object_pool.hpp"

#include "engine/physics/collider.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

void GorloProjectile::Update() {
    engine::Transform& t = transform();
    // Scaled by the frame time: at speed 6, a frame of 0.02 seconds moves it 0.12 units.
    t.SetPosition(t.position() + t.forward() * (speed * engine::Time::deltaTime));
}

void GorloProjectile::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        GameManager::Instance().EndGame("GorloShot");
        const engine::Transform& player = other.transform();
        ObjectPool::Current().SpawnGameEffect(GameEffectType::Blood, player.position(), player.rotation());
    } else if (other.CompareTag("Ground")) {
        if (effectType != GameEffectType::None) {
            ObjectPool::Current().SpawnGameEffect(effectType, transform().position(), transform().rotation());
        }
        SelfDestroy();
    }
}

// Repeats the hit while the player stays inside, but without the blood, which is spawned once per
// entry.
void GorloProjectile::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        GameManager::Instance().EndGame("GorloShot");
    }
}
