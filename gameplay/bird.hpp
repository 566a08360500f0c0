#pragma once

#include "gameplay/trap.hpp"

#include "engine/math/vector3.hpp"
#include "engine/object.hpp"

namespace engine {
class Transform;
}

// The Skree bird: dives from its spot, drops a projectile at the bottom of
// the dive and flies back up, then vanishes (four seconds after it was
// placed). No life timer.
class Bird final : public Trap {
public:
    // How far below its start the bird drops, and how long each way takes.
    static constexpr float DIVE_DEPTH = 8.0f;
    static constexpr float DIVE_SECONDS = 2.0f;

    void SetInfo(TrapType trapType, float duration, bool rotate) override;

    // Its rotation is the dropped projectile's rotation.
    engine::Ref<engine::Transform> spawnPoint;
    // Where the dive began.
    engine::Vector3 startpos;

private:
    void Drop();
};
