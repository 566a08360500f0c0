#pragma once

#include "gameplay/trap.hpp"

#include "engine/object.hpp"

namespace engine {
class Animator;
class Transform;
} // namespace engine

// The bomb thrower: attacks once when placed and lives until its bomb has
// bounced its last bounce (the bomb removes it). Its attack clip calls
// ThrowBomb.
class Gorlina final : public Trap {
public:
    // Throw directions (pitch of bombRotation) on the right and left halves.
    static constexpr float THROW_PITCH = 45.0f;
    static constexpr float MIRRORED_THROW_PITCH = -135.0f;

    // Mirrors on the left half, aims the throw and starts the attack. No
    // life timer.
    void SetInfo(TrapType trapType, float duration, bool rotate) override;
    // Clip event: the bomb leaves the release point.
    void ThrowBomb();

    engine::Ref<engine::Transform> bombPoint;    // release point
    engine::Ref<engine::Transform> bombRotation; // throw direction
    engine::Ref<engine::Animator> anim;
};
