#pragma once

#include "ui/motion_defaults.hpp"

#include "engine/math/vector3.hpp"

namespace Zelmar::UI {

// A short scale shake by `punch` that settles back.
class PunchScale final {
public:
    static constexpr engine::Vector3 DEFAULT_PUNCH{0.2f, 0.2f, 0.0f};

    bool enabled = false;
    engine::Vector3 punch = DEFAULT_PUNCH;
    float startDelay = MotionDefaults::START_DELAY;
    float duration = MotionDefaults::DURATION;
    int vibrato = 4;
    float elasticity = 0.5f;
};

} // namespace Zelmar::UI
