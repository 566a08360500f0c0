/*
 * Moves the saw by a chain of tweens, each started when the one before completes: Throw hops to a
 * track end, RunLeg slides along the track, and Arrive counts the leg and starts the next or ends
 * the run. The track ends and tuning values must be set before Throw reads them.
 */
#include "gameplay/saw.hpp"

#include "gameplay/game_effect_type.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/trap.hpp"

#include "engine/math/mathf.hpp"
#include "engine/physics/collider.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

#include <algorithm>

void Saw::SetInfo(Trap* firingTrap, TrapType projectileType) {
    Projectile::SetInfo(firingTrap, projectileType);
    // A reused copy still holds the count of its last run, which would end the new one too early.
    numOfMove = 0;
}

void Saw::Throw(engine::Vector3 position) {
    const bool firstIsNearer =
        engine::Vector3::Distance(position, point1) < engine::Vector3::Distance(position, point2);
    startPoint = firstIsNearer ? point1 : point2;
    endPoint = firstIsNearer ? point2 : point1;
    const float d = engine::Vector3::Distance(position, startPoint);
    // With jumpForce and jumpDuration at 1, a distance of 6 gives a height of 6 and a time cut to
    // 1.5 seconds; a distance of 2 has its height raised to 4.
    const float height = std::clamp(d / jumpForce, MIN_HOP_HEIGHT, MAX_HOP_HEIGHT);
    const float seconds = std::clamp(d / jumpDuration, MIN_HOP_SECONDS, MAX_HOP_SECONDS);
    // Tweens left on this copy are stopped when it goes back to its pool, so
    // a completion never reaches a copy that has been thrown again since.
    engine::Tweens::Jump(transform(), startPoint, height, 1, seconds).OnComplete([this] { RunLeg(endPoint); });
}

void Saw::RunLeg(engine::Vector3 target) {
    legTarget = target;
    engine::Tweens::Move(transform(), target, duration).SetEase(engine::Ease::Linear).OnComplete([this] { Arrive(); });
}

// With maxNumOfMove at 3 the legs go to endPoint, startPoint and endPoint, and the third arrival
// ends the run.
void Saw::Arrive() {
    numOfMove += 1;
    if (numOfMove < maxNumOfMove) {
        transform().Rotate({0.0f, 180.0f, 0.0f});
        RunLeg(legTarget == endPoint ? startPoint : endPoint);
        return;
    }
    // The link is read before the saw returns to its pool, so the step after that does not depend
    // on the fields of a pooled copy.
    Trap* owner = trap.Get();
    SelfDestroy();
    if (owner != nullptr) {
        owner->SelfDestroy(TrapType::Krompa);
    }
}

void Saw::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) {
        return;
    }
    const engine::Transform& player = other.transform();
    ObjectPool::Current().SpawnGameEffect(GameEffectType::Blood, player.position(), player.rotation());
    GameManager::Instance().EndGame("KrompaSaw");
}
