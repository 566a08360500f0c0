#pragma once

#include "engine/tween/ease.hpp"

namespace Zelmar::UI {

// Timing every fresh motion record starts with; UIAnimator exposes the same
// values under its own constant names.
struct MotionDefaults final {
    static constexpr float DURATION = 0.3f;
    static constexpr float START_DELAY = 0.0f;
    static constexpr engine::Ease EASE = engine::Ease::Linear;
    static constexpr int LOOPS = -1;
};

} // namespace Zelmar::UI
