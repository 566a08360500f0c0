#pragma once

#include "gameplay/trap.hpp"

#include "engine/object.hpp"

namespace engine {
class Animator;
class SceneObject;
class Transform;
} // namespace engine

// The saw thrower: a second after it is placed it swings its saw arm and
// throws the saw, which hops onto its track and runs it; the Krompa lives
// until the saw is done (the saw removes it). Its attack clip calls SpawnSaw.
class Krompa final : public Trap {
public:
    // Game time between the placement and the attack.
    static constexpr float ATTACK_DELAY = 1.0f;

    // Mirrors on the left half and starts the attack. No life timer.
    void SetInfo(TrapType trapType, float duration, bool rotate) override;
    // Clip event: the saw leaves the release point.
    void SpawnSaw();

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::SceneObject> sawView; // the saw in hand, until it is thrown
    engine::Ref<engine::Transform> sawPos;    // release point
    engine::Ref<engine::Transform> sawRot;    // throw rotation
    // Height of the saw's track over the Krompa's feet: the saw runs along
    // the row the Krompa stands on, so each spot threatens its own row.
    float sawTrackHeight = 0.5f;

private:
    void Attack();
};
