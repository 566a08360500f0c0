#include "gameplay/gorlo_boss_projectile.hpp"

#include "gameplay/content_enums.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/object_pool.hpp"

#include "engine/physics/collider.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

void GorloBossProjectile::Update() {
    engine::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * (speed * engine::Time::deltaTime));
}

void GorloBossProjectile::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        if (GameController::Instance().isEndGame) {
            return;
        }
        GameManager::Instance().EndGame("Boss_GorloShot");
        const engine::Transform& player = other.transform();
        ObjectPool::Current().SpawnGameEffect(GameEffectType::Blood, player.position(), player.rotation());
    } else if (other.CompareTag("Ground") && gameObject().activeInHierarchy()) {
        // Also after the level's end: the shot has no end handlers, so a
        // shot let through the walls would fly on for good, outside its pool.
        ObjectPool::Current().DestroyBossProjectile(BossType::Boss_Gorlo, &gameObject());
    }
}
