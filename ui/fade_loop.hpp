/*
 * Settings for a repeating opacity motion, held as plain values that other code must read and
 * play.
 */
#pragma once

#include "ui/animation_types.hpp"
#include "ui/motion_defaults.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/tween/ease.hpp"

namespace Zelmar::UI {

// Repeating group-opacity motion between `min` and `max`.
class FadeLoop final {
public:
    static constexpr float DEFAULT_MIN = 0.0f;
    static constexpr float DEFAULT_MAX = 1.0f;

    bool enabled = false;
    // By default the motion spans the whole range, from fully transparent at 0 to fully opaque at
    // 1.
    float min = DEFAULT_MIN;
    float max = DEFAULT_MAX;
    EaseType easeType = EaseType::Ease;
    engine::Ease ease = MotionDefaults::EASE;
    engine::AnimationCurve animationCurve;
    // Starts at -1, which stands for endless.
    int loops = MotionDefaults::LOOPS;
    LoopType loopType = LoopType::Yoyo;
    float startDelay = MotionDefaults::START_DELAY;
    float duration = MotionDefaults::DURATION;
};

} // namespace Zelmar::UI
