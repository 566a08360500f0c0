/*
 * Queues values for one resolved control and remembers in held_ whether the last one was non-zero.
 * That flag tells a path change or a disable to queue a zero first, so a pressed control is not
 * left pressed.
 */
#include "engine/input/on_screen_control.hpp"

#include "engine/input/input_system.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"

namespace engine {

void OnScreenControl::SetControlPath(std::string path) {
    // The release must go out before ref_ changes, or it would reach the new control and leave the
    // old one pressed.
    if (held_) {
        SendDefaultValueToControl();
    }
    path_ = std::move(path);
    ref_ = ControlPath::Resolve(path_);
    if (!ref_.valid() && !path_.empty()) {
        Log::Warning("On-screen control '" + (IsAlive() ? gameObject().name : std::string()) +
                     "' names unknown control '" + path_ + "'");
    }
}

void OnScreenControl::SendValueToControl(float value) {
    // One number cannot fill a 2D control, so it is dropped and held_ stays as it was.
    if (!ref_.valid() || ControlPath::IsVector(ref_)) {
        return;
    }
    InputSystem::Instance().Queue(ref_, {value, 0.0f}, InputSystem::Source::Derived);
    held_ = value != 0.0f;
}

void OnScreenControl::SendValueToControl(Vector2 value) {
    if (!ref_.valid()) {
        return;
    }
    if (ControlPath::IsVector(ref_)) {
        InputSystem::Instance().Queue(ref_, value, InputSystem::Source::Derived);
    } else {
        InputSystem::Instance().Queue(ref_, {value.x, 0.0f}, InputSystem::Source::Derived);
    }
    held_ = value != Vector2::zero();
}

void OnScreenControl::SendDefaultValueToControl() {
    if (ref_.valid()) {
        InputSystem::Instance().Queue(ref_, Vector2::zero(), InputSystem::Source::Derived);
    }
    held_ = false;
}

void OnScreenControl::OnDisable() {
    if (held_) {
        SendDefaultValueToControl();
    }
}

// Copying the resolved reference spares the clone a second lookup and warning; held_ is left out
// because the press belongs to this element.
void OnScreenControl::CopyControlTo(OnScreenControl& target) const {
    target.path_ = path_;
    target.ref_ = ref_;
    target.SetEnabled(enabled());
}

} // namespace engine
