/*
 * Sends a pooled projectile back to the pool of its kind, either when SelfDestroy is called
 * directly or when a game end, win or revive event arrives. SetInfo has to run before each use,
 * because SelfDestroy picks the pool by trapType.
 */
#include "gameplay/projectile.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/trap.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/scene_object.hpp"

void Projectile::SetInfo(Trap* firingTrap, TrapType projectileType) {
    trap = firingTrap;
    trapType = projectileType;
}

void Projectile::SelfDestroy() {
    // Events also reach copies already waiting in the pool; without this check such a copy would
    // be returned a second time.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    ObjectPool::Current().DestroyProjectile(trapType, this);
}

// Each listener added here needs its matching removal in OnDestroy.
void Projectile::Start() {
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    bus.AddListener(this, &Projectile::EndGameHandle);
    bus.AddListener(this, &Projectile::WinGameHandle);
    bus.AddListener(this, &Projectile::ReviveHandle);
}

void Projectile::OnDestroy() {
    // The bus outlives the copy; it must not call into freed memory.
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    bus.RemoveListener(this, &Projectile::EndGameHandle);
    bus.RemoveListener(this, &Projectile::WinGameHandle);
    bus.RemoveListener(this, &Projectile::ReviveHandle);
}

void Projectile::EndGameHandle(const EndGameEvent& /*record*/) {
    SelfDestroy();
}

void Projectile::WinGameHandle(const WinGameEvent& /*record*/) {
    SelfDestroy();
}

void Projectile::ReviveHandle(const ReviveEvent& /*record*/) {
    SelfDestroy();
}
