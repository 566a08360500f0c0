#pragma once

#include "ui/animation_types.hpp"
#include "ui/motion_defaults.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/tween/ease.hpp"

namespace Zelmar::UI {

// Group-opacity motion of one animation: an In fades up from 0 to the start
// alpha, an Out down to 0, a State to `alpha`.
class Fade final {
public:
    Fade() = default;
    explicit Fade(AnimationType type) : animationType(type) {}

    float TotalDuration() const { return startDelay + duration; }
    Fade Copy() const { return *this; }

    bool enabled = false;
    AnimationType animationType = AnimationType::In;
    // Target alpha (0..1) of a State fade.
    float alpha = 1.0f;
    EaseType easeType = EaseType::Ease;
    engine::Ease ease = MotionDefaults::EASE;
    engine::AnimationCurve animationCurve;
    float startDelay = MotionDefaults::START_DELAY;
    float duration = MotionDefaults::DURATION;
};

} // namespace Zelmar::UI
