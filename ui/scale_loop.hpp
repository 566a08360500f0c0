/*
 * Settings for a repeating scale motion, held as plain values with no behaviour of their own.
 */
#pragma once

#include "ui/animation_types.hpp"
#include "ui/motion_defaults.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"

namespace Zelmar::UI {

// Repeating local-scale motion between `min` and `max`.
class ScaleLoop final {
public:
    static constexpr engine::Vector3 DEFAULT_MIN{1.0f, 1.0f, 1.0f};
    // Five percent above DEFAULT_MIN on each axis: something 200 wide at scale 1 swells to 210 at
    // the top of the motion.
    static constexpr engine::Vector3 DEFAULT_MAX{1.05f, 1.05f, 1.05f};

    bool enabled = false;
    engine::Vector3 min = DEFAULT_MIN;
    engine::Vector3 max = DEFAULT_MAX;
    EaseType easeType = EaseType::Ease;
    engine::Ease ease = MotionDefaults::EASE;
    engine::AnimationCurve animationCurve;
    int loops = MotionDefaults::LOOPS;
    LoopType loopType = LoopType::Yoyo;
    float startDelay = MotionDefaults::START_DELAY;
    float duration = MotionDefaults::DURATION;
};

} // namespace Zelmar::UI
