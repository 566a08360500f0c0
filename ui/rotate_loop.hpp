/*
 * Settings for a repeating rotation, held as plain values; whatever plays the motion has to read
 * them from here.
 */
#pragma once

#include "ui/animation_types.hpp"
#include "ui/motion_defaults.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"

namespace Zelmar::UI {

// Repeating local-rotation motion by `rotation` (Euler degrees).
class RotateLoop final {
public:
    bool enabled = false;
    // Zero until it is set, so a fresh record that is merely enabled has no angle to turn by.
    engine::Vector3 rotation = engine::Vector3::zero();
    LoopRotateMode rotateMode = LoopRotateMode::Fast;
    EaseType easeType = EaseType::Ease;
    engine::Ease ease = MotionDefaults::EASE;
    engine::AnimationCurve animationCurve;
    int loops = MotionDefaults::LOOPS;
    LoopType loopType = LoopType::Yoyo;
    float startDelay = MotionDefaults::START_DELAY;
    float duration = MotionDefaults::DURATION;
};

} // namespace Zelmar::UI
