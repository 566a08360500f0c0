/*
 * Runs the boss as a loop in which each stage starts the next when it completes: pause, rise,
 * sweep, return to idle, pause again. SetInfo fetches the room's points and starts the loop; a
 * later stage that finds a point it checks gone returns without a new tween, which ends the loop.
 * Sweep fills attackPoints and effects as parallel lists, and DropCheck walks them with
 * atkProgress as the tween updates. Removal sends the marks still showing back to the pool.
 */
#include "gameplay/bird_boss.hpp"

#include "gameplay/content_enums.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/projectile.hpp"

#include "engine/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/random.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

#include <algorithm>
#include <cmath>

void BirdBoss::SetInfo(engine::Transform* playerTransform, int hitPoints) {
    Boss::SetInfo(playerTransform, hitPoints);
    movePoint = MapController::Instance().GetBirdBossPoint();
    // The size is checked before the fixed indices 0 to 5 are read. Both early returns come before
    // Pause, so the loop does not start.
    if (static_cast<int>(movePoint.size()) < BIRD_POINT_COUNT) {
        engine::Log::Error("BirdBoss: the room has " + std::to_string(movePoint.size()) + " of the " +
                           std::to_string(BIRD_POINT_COUNT) + " bird points; the bird stays where it is");
        return;
    }
    leftPoint = movePoint[0].Get();
    rightPoint = movePoint[1].Get();
    topPoint = movePoint[2].Get();
    idlePoint = movePoint[3].Get();
    leftPointSpawn = movePoint[4].Get();
    rightPointSpawn = movePoint[5].Get();
    if (!leftPoint || !rightPoint || !topPoint || !idlePoint || !leftPointSpawn || !rightPointSpawn) {
        engine::Log::Error("BirdBoss: a bird point of the room no longer exists; the bird stays where it is");
        return;
    }
    // Kept at their largest, so later sweeps lay out and mark without allocating.
    attackPoints.reserve(MIN_DROPS + 1);
    effects.reserve(MIN_DROPS + 1);
    yPos = leftPoint->position().y;
    transform().SetPosition(idlePoint->position());
    Pause();
}

void BirdBoss::Pause() {
    // Its own transform is the target, so the removal, which stops the
    // transform's tweens, stops the pause too.
    engine::Tweens::DelayedCall(PAUSE_SECONDS, [this] { Rise(); }, false).SetTarget(&transform());
}

void BirdBoss::Rise() {
    if (!topPoint || !leftPoint || !rightPoint) {
        return;
    }
    // The side is chosen now, so the bird flies to where its sweep begins
    // instead of appearing there.
    sweepFromLeft_ = engine::Random::Range(0, 2) == 0;
    const engine::Vector3 side = (sweepFromLeft_ ? *leftPoint : *rightPoint).position();
    engine::Tweens::Move(transform(), side, RISE_SECONDS).OnComplete([this] { Sweep(); });
}

void BirdBoss::Sweep() {
    if (!leftPoint || !rightPoint) {
        return;
    }
    const bool fromLeft = sweepFromLeft_;
    const engine::Transform& from = fromLeft ? *leftPoint : *rightPoint;
    const engine::Transform& to = fromLeft ? *rightPoint : *leftPoint;
    transform().SetPosition(from.position());
    startPos = from.position();
    toPos = to.position();
    // The upper bound is exclusive, so this gives 5 or 6 drops.
    const int count = engine::Random::Range(MIN_DROPS, MIN_DROPS + 2);
    // The layout comes before the marks, which are placed from attackPoints, and both come before
    // the tween, whose updates read the two lists.
    LayoutDrops(count, toPos == rightPoint->position());
    ShowMarks();
    // Only x is tweened, so the height stays that of the starting point.
    engine::Tweens::MoveX(transform(), toPos.x, speed).OnUpdate([this] { DropCheck(); }).OnComplete([this] {
        Idle();
    });
}

// Splits the span into `count` equal parts and puts a drop in the middle of each. With limits at
// -5 and 5 and a count of 5, share is 2 and the drops fall at -4, -2, 0, 2 and 4. A right-to-left
// sweep reverses them into flight order, since DropCheck looks at the next one alone. A missing
// limit or a count of zero or less leaves the list empty, and the sweep passes without drops.
void BirdBoss::LayoutDrops(int count, bool leftToRight) {
    attackPoints.clear();
    atkProgress = 0;
    if (!leftPointSpawn || !rightPointSpawn || count <= 0) {
        return;
    }
    const float l = leftPointSpawn->position().x;
    const float r = rightPointSpawn->position().x;
    const float share = (r - l) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        attackPoints.emplace_back(l + share * (static_cast<float>(i) + 0.5f), yPos, 0.0f);
    }
    if (!leftToRight) {
        std::reverse(attackPoints.begin(), attackPoints.end());
    }
}

void BirdBoss::ShowMarks() {
    // The previous sweep's marks are theirs to expire.
    effects.clear();
    const ObjectPool& pool = ObjectPool::Current();
    for (const engine::Vector3& p : attackPoints) {
        // One entry is added per point, so effects[i] is the mark of attackPoints[i].
        effects.emplace_back(pool.SpawnGameEffect(GameEffectType::DangerousBoss, {p.x, p.y, p.z + MARK_Z_OFFSET},
                                                  engine::Quaternion::identity()));
    }
}

void BirdBoss::DropCheck() {
    if (atkProgress >= static_cast<int>(attackPoints.size())) {
        return;
    }
    const auto next = static_cast<size_t>(atkProgress);
    if (std::fabs(transform().position().x - attackPoints[next].x) >= DROP_TOLERANCE) {
        return;
    }
    const ObjectPool& pool = ObjectPool::Current();
    if (next < effects.size()) {
        engine::SceneObject* mark = effects[next].Get();
        // An inactive mark is already off show, so it is not handed back again.
        if (mark != nullptr && mark->activeInHierarchy()) {
            pool.DestroyGameEffect(GameEffectType::DangerousBoss, mark);
        }
    }
    // Advanced before the spawn, so a null projectile costs that one drop instead of being retried
    // on the next update.
    atkProgress += 1;
    Projectile* drop = pool.SpawnProjectile(TrapType::SkreeBird);
    if (drop == nullptr) {
        return;
    }
    drop->SetInfo(nullptr, TrapType::SkreeBird);
    const engine::Transform* point = spawnShitPoint.Get();
    const engine::Transform& under = point != nullptr ? *point : transform();
    const engine::Vector3 at = under.position();
    // z is set to 0, the depth of the attack points, whatever the bird's own depth.
    drop->transform().SetPositionAndRotation({at.x, at.y, 0.0f}, under.rotation());
    drop->transform().SetLocalScale({DROP_SCALE, DROP_SCALE, DROP_SCALE});
}

void BirdBoss::Idle() {
    if (!topPoint || !idlePoint) {
        return;
    }
    // Back to its resting point in flight, from the end of the sweep.
    engine::Tweens::Move(transform(), idlePoint->position(), DESCENT_SECONDS).OnComplete([this] { Pause(); });
}

void BirdBoss::OnRemove() {
    ReturnMarks();
}

void BirdBoss::ReturnMarks() {
    const ObjectPool& pool = ObjectPool::Current();
    for (const auto& ref : effects) {
        engine::SceneObject* mark = ref.Get();
        if (mark != nullptr && mark->activeInHierarchy()) {
            pool.DestroyGameEffect(GameEffectType::DangerousBoss, mark);
        }
    }
}
