/*
 * Moves the drop along its forward direction every frame and acts on what its trigger touches. The
 * player gets the game-ending call, under a name that tells a trap's drop from the boss's, while
 * ground shows the splat and returns the drop to its pool.
 */
#include "gameplay/skree_drop.hpp"

#include "gameplay/map_controller.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/physics_layers.hpp"

#include "engine/physics/collider.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

void SkreeDrop::SetInfo(Trap* firingTrap, TrapType projectileType) {
    Projectile::SetInfo(firingTrap, projectileType);
    // Set anew on each use, because a pooled copy may serve a bird one time and the boss the next.
    fallsThroughPlatforms_ = firingTrap == nullptr;
}

void SkreeDrop::Update() {
    engine::Transform& t = transform();
    // Scaled by the frame time to keep the speed steady: at 7 units per second a frame of 0.02
    // seconds moves 0.14 units.
    t.SetPosition(t.position() + t.forward() * (speed * engine::Time::deltaTime));
}

void SkreeDrop::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        GameManager::Instance().EndGame(trap ? "SkreeBirdDrop" : "Boss_SkreeBirdDrop");
        const engine::Transform& player = other.transform();
        ObjectPool::Current().SpawnGameEffect(GameEffectType::Blood, player.position(), player.rotation());
    } else if (other.CompareTag("Ground")) {
        // Leaves before the splat and the return to the pool, so the boss's drop keeps falling.
        if (fallsThroughPlatforms_ && other.gameObject().layer() == PhysicsLayers::INACTIVE_PLATFORM) {
            return;
        }
        // The splat is placed while the drop is still where it landed, before it goes back to the
        // pool.
        if (effectType != GameEffectType::None) {
            ObjectPool::Current().SpawnGameEffect(effectType, transform().position(), transform().rotation());
        }
        SelfDestroy();
    }
}

// Repeats the call while the player stays inside the drop, in case the first contact did not end
// the game; the blood effect is left to the entry.
void SkreeDrop::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        GameManager::Instance().EndGame(trap ? "SkreeBirdDrop" : "Boss_SkreeBirdDrop");
    }
}
