/*
 * Settings for a repeating position motion, held as plain values with no behaviour of their own.
 */
#pragma once

#include "ui/animation_types.hpp"
#include "ui/motion_defaults.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"

namespace Zelmar::UI {

// Repeating anchored-position motion by `movement`.
class MoveLoop final {
public:
    bool enabled = false;
    // Zero until it is set, so switching on a fresh record without a movement shifts nothing.
    engine::Vector3 movement = engine::Vector3::zero();
    EaseType easeType = EaseType::Ease;
    engine::Ease ease = MotionDefaults::EASE;
    engine::AnimationCurve animationCurve;
    int loops = MotionDefaults::LOOPS; // -1: endless
    LoopType loopType = LoopType::Yoyo;
    float startDelay = MotionDefaults::START_DELAY;
    float duration = MotionDefaults::DURATION;
};

} // namespace Zelmar::UI
