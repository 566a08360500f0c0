/*
 * Keeps four floats per control and reads them back as a scalar, a 2D vector or a press edge. A
 * button or axis uses slot 0, a stick or the pointer keeps x and y in slots 0 and 1, and a dpad
 * keeps its four directions separately. Apply is the only writer besides Reset; it also stamps the
 * frame of each press and release, which the ThisFrame queries compare with Time::frameCount.
 */
#include "engine/input/input_state.hpp"

#include "engine/input/input_system.hpp"
#include "engine/time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Dpad slots.
constexpr int UP = 0;
constexpr int DOWN = 1;
constexpr int LEFT = 2;
constexpr int RIGHT = 3;

float Pos(float v) {
    return std::max(0.0f, v);
}

} // namespace

const InputState& InputState::Current() {
    return InputSystem::Instance().state();
}

// Sized once from the control count, so a valid ControlRef's control number indexes the vector
// directly.
InputState::InputState() : controls_(static_cast<size_t>(ControlPath::ControlCount())) {}

float InputState::ReadFloat(ControlRef ref) const {
    if (!ref.valid()) {
        return 0.0f;
    }
    const auto& s = controls_[static_cast<size_t>(ref.control)].v;
    ControlKind kind = ControlPath::KindOf(ref.control);
    if (ref.part == ControlPart::None) {
        if (kind == ControlKind::Button || kind == ControlKind::Axis) {
            return s[0];
        }
        // A whole 2D control reads as its length, so IsPressed on a stick means it is pushed at
        // least half-way in some direction.
        return ReadVector2(ref).Magnitude();
    }
    if (kind == ControlKind::Dpad) {
        switch (ref.part) {
        case ControlPart::Up:
            return s[UP];
        case ControlPart::Down:
            return s[DOWN];
        case ControlPart::Left:
            return s[LEFT];
        case ControlPart::Right:
            return s[RIGHT];
        case ControlPart::X:
            // Opposite directions held together cancel out: right 1 and left 1 read as 0.
            return s[RIGHT] - s[LEFT];
        case ControlPart::Y:
            return s[UP] - s[DOWN];
        default:
            return 0.0f;
        }
    }
    // Sticks and the pointer store signed axes, so each direction is the positive half of its
    // axis: with x at -0.8, Left reads 0.8 and Right reads 0.
    switch (ref.part) {
    case ControlPart::Up:
        return Pos(s[1]);
    case ControlPart::Down:
        return Pos(-s[1]);
    case ControlPart::Left:
        return Pos(-s[0]);
    case ControlPart::Right:
        return Pos(s[0]);
    case ControlPart::X:
        return s[0];
    case ControlPart::Y:
        return s[1];
    default:
        return 0.0f;
    }
}

Vector2 InputState::ReadVector2(ControlRef ref) const {
    if (!ref.valid()) {
        return Vector2::zero();
    }
    if (!ControlPath::IsVector(ref)) {
        return {ReadFloat(ref), 0.0f};
    }
    const auto& s = controls_[static_cast<size_t>(ref.control)].v;
    if (ControlPath::KindOf(ref.control) == ControlKind::Dpad) {
        Vector2 v{s[RIGHT] - s[LEFT], s[UP] - s[DOWN]};
        float m = v.Magnitude();
        // Up and right together give (1, 1) with length 1.41, scaled to about (0.71, 0.71);
        // shorter vectors pass unchanged. The X and Y parts in ReadFloat are not scaled and still
        // read 1.
        return m > 1.0f ? v / m : v;
    }
    return {s[0], s[1]};
}

// Gives the index into pressFrame and releaseFrame, or -1 for a control without press edges, which
// makes both ThisFrame queries false.
int InputState::ButtonSlot(ControlRef ref) const {
    if (!ControlPath::IsButtonLike(ref)) {
        return -1;
    }
    switch (ref.part) {
    case ControlPart::None:
        return 0;
    case ControlPart::Up:
        return UP;
    case ControlPart::Down:
        return DOWN;
    case ControlPart::Left:
        return LEFT;
    case ControlPart::Right:
        return RIGHT;
    default:
        return -1;
    }
}

bool InputState::WasPressedThisFrame(ControlRef ref) const {
    int slot = ButtonSlot(ref);
    return slot >= 0 && controls_[static_cast<size_t>(ref.control)].pressFrame[static_cast<size_t>(slot)] ==
                            Time::frameCount;
}

bool InputState::WasReleasedThisFrame(ControlRef ref) const {
    int slot = ButtonSlot(ref);
    return slot >= 0 && controls_[static_cast<size_t>(ref.control)].releaseFrame[static_cast<size_t>(slot)] ==
                            Time::frameCount;
}

Vector2 InputState::pointerPosition() const {
    return ReadVector2(ControlRef{ControlPath::PointerPosition()});
}

bool InputState::pointerPressed() const {
    return IsPressed(ControlRef{ControlPath::PointerPress()});
}

bool InputState::Apply(ControlRef ref, Vector2 value, int64_t frame) {
    if (!ref.valid() || ref.control >= static_cast<int>(controls_.size())) {
        return false;
    }
    Slots& slots = controls_[static_cast<size_t>(ref.control)];
    // A copy taken before the write, needed both to detect a real change and to find press edges
    // below.
    const std::array<float, 4> before = slots.v;
    auto& s = slots.v;
    float v = value.x;
    ControlKind kind = ControlPath::KindOf(ref.control);
    if (kind == ControlKind::Button || kind == ControlKind::Axis) {
        s[0] = v;
    } else if (kind == ControlKind::Dpad) {
        switch (ref.part) {
        case ControlPart::None:
            // A 2D value is split into its positive halves: (-1, 0.5) sets left to 1 and up to
            // 0.5, and clears right and down.
            s[UP] = Pos(value.y);
            s[DOWN] = Pos(-value.y);
            s[LEFT] = Pos(-value.x);
            s[RIGHT] = Pos(value.x);
            break;
        case ControlPart::Up:
            s[UP] = v;
            break;
        case ControlPart::Down:
            s[DOWN] = v;
            break;
        case ControlPart::Left:
            s[LEFT] = v;
            break;
        case ControlPart::Right:
            s[RIGHT] = v;
            break;
        case ControlPart::X:
            s[LEFT] = Pos(-v);
            s[RIGHT] = Pos(v);
            break;
        case ControlPart::Y:
            s[UP] = Pos(v);
            s[DOWN] = Pos(-v);
            break;
        }
    } else {
        // A stick or the pointer: the 2D value is the truth, parts edit it.
        switch (ref.part) {
        case ControlPart::None:
            s[0] = value.x;
            s[1] = value.y;
            break;
        case ControlPart::X:
            s[0] = v;
            break;
        case ControlPart::Y:
            s[1] = v;
            break;
        // Releasing a direction centres the axis only if it still points that way. With x at 0.8,
        // Left 0 leaves 0.8 alone; with x at -0.8 it gives 0. So pressing Right before letting go
        // of Left keeps the stick to the right.
        case ControlPart::Left:
            s[0] = v > 0.0f ? -v : (s[0] < 0.0f ? 0.0f : s[0]);
            break;
        case ControlPart::Right:
            s[0] = v > 0.0f ? v : (s[0] > 0.0f ? 0.0f : s[0]);
            break;
        case ControlPart::Down:
            s[1] = v > 0.0f ? -v : (s[1] < 0.0f ? 0.0f : s[1]);
            break;
        case ControlPart::Up:
            s[1] = v > 0.0f ? v : (s[1] > 0.0f ? 0.0f : s[1]);
            break;
        }
    }
    // Writing the same value again reports no change, and PollInput then skips recording, events
    // and action evaluation for it.
    if (s == before) {
        return false;
    }
    if (kind == ControlKind::Button || kind == ControlKind::Dpad) {
        int n = kind == ControlKind::Button ? 1 : 4;
        for (int i = 0; i < n; ++i) {
            auto idx = static_cast<size_t>(i);
            // Only crossing PRESS_POINT counts as an edge: 0.2 to 0.7 is a press, 0.7 to 0.9 is
            // nothing. A tap that goes down and up within one poll stamps both frames, so it reads
            // as pressed and released this frame even though its value is back at 0.
            bool was = before[idx] >= PRESS_POINT;
            bool now = s[idx] >= PRESS_POINT;
            if (!was && now) {
                slots.pressFrame[idx] = frame;
            } else if (was && !now) {
                slots.releaseFrame[idx] = frame;
            }
        }
    }
    return true;
}

// Clears the frame stamps along with the values, so a control held at this point goes to 0 without
// counting as released.
void InputState::Reset() {
    for (auto& c : controls_) {
        c = Slots{};
    }
}

} // namespace engine
