#pragma once

#include "ui/animation_types.hpp"
#include "ui/fade_loop.hpp"
#include "ui/move_loop.hpp"
#include "ui/rotate_loop.hpp"
#include "ui/scale_loop.hpp"

namespace Zelmar::UI {

// The repeating motions of an element. No element of the game starts them;
// their tweens are only ever stopped (UIAnimator::StopLoops).
class Loop final {
public:
    using LoopType = UI::LoopType;
    using RotateMode = LoopRotateMode;

    bool autoStart = false;
    MoveLoop move;
    RotateLoop rotate;
    ScaleLoop scale;
    FadeLoop fade;
};

} // namespace Zelmar::UI
