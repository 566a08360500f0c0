/*
 * Flies a pooled shot at a boss and deals one point of damage on arrival. SetInfo gives it a
 * target, Update homes in on it every frame, and Return gives the object back to the pool. The
 * end, win and revive events also lead to Return, so the shot does not outlive the fight, even
 * when it has no target.
 */
#include "gameplay/booster_bullet.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

void BoosterBullet::SetInfo(Boss* boss) {
    target = boss;
}

void BoosterBullet::Update() {
    Boss* boss = target.Get();
    if (boss == nullptr) {
        return;
    }
    if (GameController::HasInstance() && GameController::Instance().isEndGame) {
        Return();
        return;
    }
    engine::Transform* aim = boss->GetAttackPoint();
    const engine::Vector3 goal = aim != nullptr ? aim->position() : boss->transform().position();
    engine::Transform& t = transform();
    // MoveTowards stops at the goal and never overshoots. At speed 10 and a 0.02 s frame the step
    // is 0.2, twice HIT_DISTANCE, yet the shot cannot jump past the point.
    t.SetPosition(engine::Vector3::MoveTowards(t.position(), goal, speed * engine::Time::deltaTime));
    if (engine::Vector3::Distance(t.position(), goal) < HIT_DISTANCE) {
        ObjectPool::Current().SpawnGameEffect(GameEffectType::BoosterBulletExplosion, t.position(),
                                              engine::Quaternion::identity());
        // The target is cleared before the damage, because a killing hit calls WinGame from inside
        // TakeDamage. The local boss pointer is not used after that call.
        target.Reset();
        boss->TakeDamage(1);
        Return();
    }
}

void BoosterBullet::Return() {
    // Several paths can ask for the return of the same shot; once the object is inactive, a
    // further call does nothing.
    if (gameObject().activeInHierarchy()) {
        ObjectPool::Current().DestroyGameEffect(GameEffectType::BoosterBullet, &gameObject());
    }
}

void BoosterBullet::OnEnable() {
    Listen(true);
}

void BoosterBullet::OnDisable() {
    Listen(false);
}

void BoosterBullet::OnDestroy() {
    Listen(false);
}

// Adding and removing must name the same three handlers. OnDisable and OnDestroy both remove, so a
// removal can run with nothing left to remove.
void BoosterBullet::Listen(bool listen) {
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    if (listen) {
        bus.AddListener(this, &BoosterBullet::EndGameHandle);
        bus.AddListener(this, &BoosterBullet::WinGameHandle);
        bus.AddListener(this, &BoosterBullet::ReviveHandle);
    } else {
        bus.RemoveListener(this, &BoosterBullet::EndGameHandle);
        bus.RemoveListener(this, &BoosterBullet::WinGameHandle);
        bus.RemoveListener(this, &BoosterBullet::ReviveHandle);
    }
}

void BoosterBullet::EndGameHandle(const EndGameEvent& /*record*/) {
    Return();
}

void BoosterBullet::WinGameHandle(const WinGameEvent& /*record*/) {
    Return();
}

void BoosterBullet::ReviveHandle(const ReviveEvent& /*record*/) {
    Return();
}
