#pragma once

#include "ui/animation_types.hpp"
#include "ui/motion_defaults.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_types.hpp"

namespace Zelmar::UI {

// Local-rotation motion of one animation (Euler degrees): an In turns from
// `rotation` to the start rotation, an Out to `rotation`, a State by it.
class Rotate final {
public:
    Rotate() = default;
    explicit Rotate(AnimationType type) : animationType(type) {}

    float TotalDuration() const { return startDelay + duration; }
    Rotate Copy() const { return *this; }

    bool enabled = false;
    AnimationType animationType = AnimationType::In;
    engine::Vector3 rotation = engine::Vector3::zero();
    engine::RotateMode rotateMode = engine::RotateMode::FastBeyond360;
    EaseType easeType = EaseType::Ease;
    engine::Ease ease = MotionDefaults::EASE;
    engine::AnimationCurve animationCurve;
    float startDelay = MotionDefaults::START_DELAY;
    float duration = MotionDefaults::DURATION;
};

} // namespace Zelmar::UI
