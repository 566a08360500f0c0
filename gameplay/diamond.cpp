/*
 * Runs one pooled collectible from its placement on a platform until it goes back to the pool. Its
 * timer, the player's touch, or a lost, won or revive event on the bus can end it. The timer and
 * the touch also report platformId to MapController, while the events go straight to SelfDestroy.
 * SetInfo supplies the platform, look and timer for each use.
 */
#include "gameplay/diamond.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/gameplay_trace.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

namespace {

// Reads the level from the profile's position, not from the type given to SetInfo. Missing tables,
// profile or level entry count as no boss level, so a touch then scores a point.
bool PlayingBossLevel() {
    GameManager& manager = GameManager::Instance();
    if (!manager.levelData || !manager.playerProfile) {
        return false;
    }
    const LevelUnitData* level =
        manager.levelData->GetLevel(manager.playerProfile->currentChapter, manager.playerProfile->currentLevel);
    return level != nullptr && level->LevelType == LevelType::Boss_Level;
}

} // namespace

void Diamond::SetInfo(float timeAlive, int platform, LevelType levelType) {
    platformId = platform;
    const bool normal = levelType == LevelType::Normal_Level;
    if (engine::SceneObject* look = booster.Get()) {
        look->SetActive(!normal);
    }
    if (engine::SceneObject* look = coin.Get()) {
        look->SetActive(normal);
    }
    // A second SetInfo on a live copy must drop the first timer: with 5 seconds set, then 5 again
    // after 3, the old one would end the diamond 2 seconds into its new time.
    StopRoutine(expiry);
    expiry = StartRoutine(Expire(timeAlive));
}

engine::Routine Diamond::Expire(float timeAlive) {
    co_await engine::Wait::Seconds(timeAlive);
    GameplayTrace::DiamondMissed();
    MapController::Instance().DestroyDiamond(platformId);
    SelfDestroy();
}

void Diamond::SelfDestroy() {
    // A winning touch gets here twice, first through WinGameHandle and then from the end of
    // OnTriggerEnter; this check keeps the copy from being returned to the pool twice.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // Deactivation stops the expiry with the copy's other routines.
    ObjectPool::Current().DestroyDiamond(&gameObject());
}

void Diamond::AttackBoss(engine::Vector3 position) {
    MapController::Instance().AttackBoss(position);
}

void Diamond::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) {
        return;
    }
    engine::SoundCue::Raise("diamond");
    // Taken before scoring, because a win can return this copy to the pool while the effect below
    // still needs the place of the touch.
    const engine::Vector3 position = transform().position();
    if (PlayingBossLevel()) {
        const GameController& controller = GameController::Instance();
        // AddScore traces the normal case itself; here the score is passed unchanged, as a boss
        // level hit adds no point.
        GameplayTrace::DiamondCollected(controller.score, controller.winScore, true);
        AttackBoss(position);
    } else {
        // May win the level; the win's event returns this diamond before the
        // steps below run.
        GameController::Instance().AddScore();
    }
    ObjectPool::Current().SpawnGameEffect(GameEffectType::StarExplosion, position + engine::Vector3(0.0f, 0.0f, -0.5f),
                                          engine::Quaternion::identity());
    MapController::Instance().DestroyDiamond(platformId);
    SelfDestroy();
}

void Diamond::OnEnable() {
    Listen(true);
}

void Diamond::OnDisable() {
    Listen(false);
}

void Diamond::OnDestroy() {
    Listen(false);
}

// Tied to enabling, so copies waiting in the pool do not react to level events.
void Diamond::Listen(bool listen) {
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    if (listen) {
        bus.AddListener(this, &Diamond::EndGameHandle);
        bus.AddListener(this, &Diamond::WinGameHandle);
        bus.AddListener(this, &Diamond::ReviveHandle);
    } else {
        bus.RemoveListener(this, &Diamond::EndGameHandle);
        bus.RemoveListener(this, &Diamond::WinGameHandle);
        bus.RemoveListener(this, &Diamond::ReviveHandle);
    }
}

void Diamond::EndGameHandle(const EndGameEvent& /*record*/) {
    SelfDestroy();
}

void Diamond::WinGameHandle(const WinGameEvent& /*record*/) {
    SelfDestroy();
}

void Diamond::ReviveHandle(const ReviveEvent& /*record*/) {
    SelfDestroy();
}
