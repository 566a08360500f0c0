#pragma once

#include "ui/animation_types.hpp"
#include "ui/motion_defaults.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"

namespace Zelmar::UI {

// Anchored-position motion of one animation. An In starts beyond the screen
// edge named by moveDirection and ends at the element's start position; an
// Out does the reverse; a State moves by customPosition.
class Move final {
public:
    using MoveDirection = UI::MoveDirection;

    Move() = default;
    explicit Move(AnimationType type) : animationType(type) {}

    float TotalDuration() const { return startDelay + duration; }
    Move Copy() const { return *this; }

    bool enabled = false;
    AnimationType animationType = AnimationType::In;
    MoveDirection moveDirection = MoveDirection::Left;
    // End point of a CustomPosition move; offset of a State move.
    engine::Vector3 customPosition = engine::Vector3::zero();
    EaseType easeType = EaseType::Ease;
    engine::Ease ease = MotionDefaults::EASE;
    engine::AnimationCurve animationCurve;
    float startDelay = MotionDefaults::START_DELAY;
    float duration = MotionDefaults::DURATION;
};

} // namespace Zelmar::UI
