#pragma once

#include "engine/input/control_path.hpp"
#include "engine/math/vector2.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The values of every device control as of this frame's input poll. The
// input system writes it (from InputDevices, scripted input and on-screen
// controls); everything else reads it. A control never written reads 0.
class InputState final {
public:
    // The state the input system keeps.
    static const InputState& Current();

    InputState();

    // A button's or axis's value; a part of a 2D control; the length of a
    // 2D value when the path names the whole control. 0 for unknown paths.
    float ReadFloat(std::string_view path) const { return ReadFloat(ControlPath::Resolve(path)); }
    float ReadFloat(ControlRef ref) const;
    // A 2D control's value (a dpad's diagonal has length 1); (value, 0) for
    // a one-dimensional control.
    Vector2 ReadVector2(std::string_view path) const { return ReadVector2(ControlPath::Resolve(path)); }
    Vector2 ReadVector2(ControlRef ref) const;
    bool IsPressed(std::string_view path) const { return ReadFloat(path) >= PRESS_POINT; }
    bool IsPressed(ControlRef ref) const { return ReadFloat(ref) >= PRESS_POINT; }
    // For buttons and dpad directions: the control went down / up during
    // this frame's poll.
    bool WasPressedThisFrame(std::string_view path) const { return WasPressedThisFrame(ControlPath::Resolve(path)); }
    bool WasPressedThisFrame(ControlRef ref) const;
    bool WasReleasedThisFrame(std::string_view path) const { return WasReleasedThisFrame(ControlPath::Resolve(path)); }
    bool WasReleasedThisFrame(ControlRef ref) const;

    Vector2 pointerPosition() const;
    bool pointerPressed() const;

    // Writes a value (x holds a one-dimensional value). True when the state
    // changed. Used by the input system.
    bool Apply(ControlRef ref, Vector2 value, int64_t frame);
    void Reset();

    static constexpr float PRESS_POINT = 0.5f;

private:
    struct Slots {
        std::array<float, 4> v{};
        std::array<int64_t, 4> pressFrame{-1, -1, -1, -1};
        std::array<int64_t, 4> releaseFrame{-1, -1, -1, -1};
    };
    int ButtonSlot(ControlRef ref) const;

    std::vector<Slots> controls_;
};

} // namespace engine
