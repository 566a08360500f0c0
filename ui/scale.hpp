#pragma once

#include "ui/animation_types.hpp"
#include "ui/motion_defaults.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"

namespace Zelmar::UI {

// Local-scale motion of one animation: an In grows from `scale` to the start
// scale, an Out shrinks to `scale`, a State adds `scale` to the start scale.
class Scale final {
public:
    static constexpr engine::Vector3 DEFAULT_SCALE{0.4f, 0.4f, 0.4f};

    Scale() = default;
    explicit Scale(AnimationType type) : animationType(type) {}

    float TotalDuration() const { return startDelay + duration; }
    Scale Copy() const { return *this; }

    bool enabled = false;
    AnimationType animationType = AnimationType::In;
    engine::Vector3 scale = DEFAULT_SCALE;
    EaseType easeType = EaseType::Ease;
    engine::Ease ease = MotionDefaults::EASE;
    engine::AnimationCurve animationCurve;
    float startDelay = MotionDefaults::START_DELAY;
    float duration = MotionDefaults::DURATION;
};

} // namespace Zelmar::UI
