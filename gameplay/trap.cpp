/*
 * Carries a pooled trap from placement to removal. SetInfo stores the kind and starts a life
 * timer; that timer, a lost or won level and a revive each end in SelfDestroy, which returns the
 * copy to its pool. Listening follows the enabled state, so a disabled copy hears none of these
 * events. Contact with the player ends the game under the name of the stored kind.
 */
#include "gameplay/trap.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <cmath>

namespace {

constexpr const char* PLAYER_TAG = "Player";

} // namespace

void Trap::SetInfo(TrapType trapType, float duration, bool /*rotate*/) {
    type = trapType;
    StartLifeTimer(duration);
}

void Trap::StartLifeTimer(float duration) {
    // A reused copy may still have a wait from its earlier life; unless it is stopped, that wait
    // would cut the new life short.
    StopRoutine(lifeTimer);
    lifeTimer = StartRoutine(LifeTimer(duration));
}

engine::Routine Trap::LifeTimer(float duration) {
    co_await engine::Wait::Seconds(duration);
    // The kind is read after the wait, so it is the one held at that moment.
    SelfDestroy(type);
}

void Trap::Mirror(bool rotate) {
    engine::Transform& t = transform();
    engine::Vector3 scale = t.localScale();
    // Taking |z| first makes repeated calls harmless: 1.5 or -1.5 gives -1.5 with rotate and 1.5
    // without, so a reused copy can change sides.
    scale.z = rotate ? -std::fabs(scale.z) : std::fabs(scale.z);
    t.SetLocalScale(scale);
}

void Trap::SelfDestroy(TrapType trapType) {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // Read before the copy goes back to the pool, because the report to GameManager still needs
    // the spot.
    const engine::Vector3 position = transform().position();
    const ObjectPool& pool = ObjectPool::Current();
    pool.SpawnGameEffect(GameEffectType::Cloud, position, engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    pool.DestroyTrap(trapType, this);
    GameManager::Instance().TrapDestroy(trapType, position);
}

void Trap::OnEnable() {
    Listen(true);
}

void Trap::OnDisable() {
    Listen(false);
}

void Trap::OnDestroy() {
    Listen(false);
}

// Adds and removes the handlers as one set. A handler added in one branch needs its match in the
// other, or the bus keeps a pointer to a trap that has stopped listening.
void Trap::Listen(bool listen) {
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    if (listen) {
        bus.AddListener(this, &Trap::EndGameHandle);
        bus.AddListener(this, &Trap::WinGameHandle);
        bus.AddListener(this, &Trap::ReviveHandle);
    } else {
        bus.RemoveListener(this, &Trap::EndGameHandle);
        bus.RemoveListener(this, &Trap::WinGameHandle);
        bus.RemoveListener(this, &Trap::ReviveHandle);
    }
}

void Trap::EndGameHandle(const EndGameEvent& /*record*/) {
    SelfDestroy(type);
}

void Trap::WinGameHandle(const WinGameEvent& /*record*/) {
    SelfDestroy(type);
}

void Trap::ReviveHandle(const ReviveEvent& /*record*/) {
    SelfDestroy(type);
}

void Trap::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(PLAYER_TAG)) {
        return;
    }
    GameManager::Instance().EndGame(ToString(type));
    const engine::Transform& player = other.transform();
    ObjectPool::Current().SpawnGameEffect(GameEffectType::Blood, player.position(), player.rotation());
}

// Covers a player who is already inside the trigger. It spawns no blood, since it can run again on
// each physics step while contact lasts.
void Trap::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag(PLAYER_TAG)) {
        GameManager::Instance().EndGame(ToString(type));
    }
}
