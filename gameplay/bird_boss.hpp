#pragma once

#include "gameplay/boss.hpp"

#include "engine/math/vector3.hpp"
#include "engine/object.hpp"

#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

// The sweeping bomber: pauses, rises, sweeps across the top of the room
// from one side to the other dropping projectiles on marked points, drops
// back to its idle point and pauses again.
class BirdBoss final : public Boss {
public:
    static constexpr float PAUSE_SECONDS = 4.0f;
    static constexpr float RISE_SECONDS = 1.0f;
    static constexpr float DESCENT_SECONDS = 1.0f;
    // A tween step this close to the next drop point's x drops.
    static constexpr float DROP_TOLERANCE = 0.1f;
    // The warning marks stand this far in front of their drop points.
    static constexpr float MARK_Z_OFFSET = -0.5f;
    static constexpr float DROP_SCALE = 1.2f;
    // Drops per sweep: MIN_DROPS or MIN_DROPS + 1 with equal chance.
    static constexpr int MIN_DROPS = 5;
    static constexpr int BIRD_POINT_COUNT = 6;

    void SetInfo(engine::Transform* playerTransform, int hitPoints) override;
    // Fills attackPoints with `count` evenly spaced drops between the two
    // drop limits, from left to right or the other way round; resets the
    // progress.
    void LayoutDrops(int count, bool leftToRight);

    float speed = 3.0f; // seconds one sweep takes
    engine::Ref<engine::Transform> spawnShitPoint; // drop point under the bird
    engine::Ref<engine::Transform> leftPoint;
    engine::Ref<engine::Transform> rightPoint;
    engine::Ref<engine::Transform> topPoint;
    engine::Ref<engine::Transform> idlePoint;
    engine::Ref<engine::Transform> leftPointSpawn;
    engine::Ref<engine::Transform> rightPointSpawn;
    std::vector<engine::Vector3> attackPoints;
    float yPos = 0.0f; // flight height
    int atkProgress = 0; // next drop index
    engine::Vector3 startPos;
    engine::Vector3 toPos;
    std::vector<engine::Ref<engine::SceneObject>> effects; // warning marks, in drop order
    std::vector<engine::Ref<engine::Transform>> movePoint;

protected:
    void OnRemove() override;

private:
    void Pause();
    void Rise();
    void Sweep();
    void ShowMarks();
    void DropCheck();
    void Idle();
    // Every mark still on show goes back to its pool.
    void ReturnMarks();

    bool sweepFromLeft_ = true; // drawn when the bird rises
};
