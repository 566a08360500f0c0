/*
 * Holds what the bosses share: hit points, the reaction to a hit and the removal from the room.
 * TakeDamage runs the feedback and, at zero, asks the GameController for the win. The boss listens
 * for the end, win and revive events while enabled, and all three lead to Remove. Touching the
 * player ends the game.
 */
#include "gameplay/boss.hpp"

#include "gameplay/camera_shake.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/gameplay_trace.hpp"
#include "gameplay/level_hud.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

#include <algorithm>

void Boss::SetInfo(engine::Transform* playerTransform, int hitPoints) {
    player = playerTransform;
    hp = hitPoints;
}

void Boss::TakeDamage(int damage) {
    // Clamped so that the trace, the HUD and the tests below see no negative value: hp 1 with
    // damage 3 gives 0, not -2.
    hp = std::max(hp - damage, 0);
    GameplayTrace::BossHit(damage, hp);
    engine::SoundCue::Raise(hp <= 0 ? "boss_defeated" : "boss_hit");
    CameraShake::Shake(CameraShake::BOSS_HIT_SECONDS, CameraShake::BOSS_HIT_STRENGTH);
    // The HUD gets the new value before WinGame, so the bar is already at zero when the win
    // begins.
    LevelHud::Current().UpdateBossHp(hp);
    if (hp <= 0) {
        GameController::Instance().WinGame();
    }
}

void Boss::OnEnable() {
    Listen(true);
}

void Boss::OnDisable() {
    Listen(false);
}

void Boss::OnDestroy() {
    Listen(false);
}

void Boss::Listen(bool listen) {
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    if (listen) {
        bus.AddListener(this, &Boss::EndGameHandle);
        bus.AddListener(this, &Boss::WinGameHandle);
        bus.AddListener(this, &Boss::ReviveHandle);
    } else {
        bus.RemoveListener(this, &Boss::EndGameHandle);
        bus.RemoveListener(this, &Boss::WinGameHandle);
        bus.RemoveListener(this, &Boss::ReviveHandle);
    }
}

void Boss::EndGameHandle(const EndGameEvent& /*record*/) {
    Remove();
}

void Boss::WinGameHandle(const WinGameEvent& /*record*/) {
    Remove();
}

void Boss::ReviveHandle(const ReviveEvent& /*record*/) {
    Remove();
}

void Boss::Remove() {
    // More than one of the three events may reach the same boss; a boss already gone is not
    // removed again.
    if (!IsAlive()) {
        return;
    }
    // The order matters: the kind's own cleanup and the smoke puff both need the boss and its
    // transform, so the destruction comes last.
    OnRemove();
    // A jump or sweep still running would land on a destroyed boss.
    engine::Tweens::KillTarget(&transform());
    ObjectPool::Current().SpawnGameEffect(GameEffectType::Cloud, transform().position(),
                                          engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    engine::Destroy(&gameObject());
}

void Boss::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        // The cause reported is the name of the current level's boss type, so derived kinds need
        // no trigger code of their own.
        GameManager::Instance().EndGame(ToString(GameController::Instance().currentLevel.Boss));
    }
}
