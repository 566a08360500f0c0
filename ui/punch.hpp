#pragma once

#include "ui/punch_move.hpp"
#include "ui/punch_rotate.hpp"
#include "ui/punch_scale.hpp"

namespace Zelmar::UI {

// The one-off shake motions of an element; no element of the game starts them.
class Punch final {
public:
    PunchMove move;
    PunchRotate rotate;
    PunchScale scale;
};

} // namespace Zelmar::UI
