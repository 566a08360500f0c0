#pragma once

#include "engine/behaviour.hpp"
#include "engine/input/control_path.hpp"
#include "engine/math/vector2.hpp"

#include <string>

namespace engine {

// Base of the on-screen controls: a UI element that drives a device control
// (controlPath, e.g. "<Keyboard>/a" or "<Gamepad>/leftStick"), so the input
// actions bound to that control see it as if the device had changed. The
// control goes back to its resting value when the element is disabled or
// its path changes while it is held.
class OnScreenControl : public Behaviour {
public:
    const std::string& controlPath() const { return path_; }
    // An unknown path is kept but drives nothing (with a warning).
    void SetControlPath(std::string path);

protected:
    OnScreenControl() = default;
    void SendValueToControl(float value);
    void SendValueToControl(Vector2 value);
    void SendDefaultValueToControl();
    void OnDisable() override;
    void CopyControlTo(OnScreenControl& target) const;

private:
    std::string path_;
    ControlRef ref_;
    bool held_ = false;
};

} // namespace engine
