#include "engine/input/input_system.hpp"

#include "engine/engine.hpp"
#include "engine/input/input_action.hpp"
#include "engine/input/input_capture.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/input/touch.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A feedback loop (a listener that queues a change for every change) must
// not hang the frame.
constexpr size_t MAX_CHANGES_PER_POLL = 100000;
} // namespace

InputSystem& InputSystem::Instance() {
    // Never destroyed: actions owned by static objects unregister at exit.
    static InputSystem* instance = [] {
        auto* s = new InputSystem();
        Engine::Instance().AddSubsystem(s);
        return s;
    }();
    return *instance;
}

void InputSystem::Queue(ControlRef ref, Vector2 value, Source source) {
    if (ref.valid()) {
        queue_.push_back({ref, value, source});
    }
}

void InputSystem::RegisterEnabled(InputAction* action) {
    if (std::find(enabled_.begin(), enabled_.end(), action) == enabled_.end()) {
        enabled_.push_back(action);
    }
}

void InputSystem::UnregisterEnabled(InputAction* action) {
    auto it = std::find(enabled_.begin(), enabled_.end(), action);
    if (it == enabled_.end()) {
        return;
    }
    if (iterating_ > 0) {
        *it = nullptr;
        enabledHoles_ = true;
    } else {
        enabled_.erase(it);
    }
}

void InputSystem::EvaluateActions(bool initialChecksOnly) {
    ++iterating_;
    // Actions enabled by a callback join the end and are evaluated too.
    for (size_t i = 0; i < enabled_.size(); ++i) {
        InputAction* a = enabled_[i];
        if (!a) {
            continue;
        }
        if (initialChecksOnly && !a->TakeInitialCheck()) {
            continue;
        }
        a->Evaluate();
    }
    if (--iterating_ == 0 && enabledHoles_) {
        enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), nullptr), enabled_.end());
        enabledHoles_ = false;
    }
}

void InputSystem::EmitPointer(ControlRef ref) {
    PointerEvent e;
    e.position = state_.pointerPosition();
    if (ref.control == ControlPath::PointerPress()) {
        bool down = state_.pointerPressed();
        if (down == pointerDown_) {
            return;
        }
        pointerDown_ = down;
        e.kind = down ? PointerEventKind::Down : PointerEventKind::Up;
    } else {
        e.kind = PointerEventKind::Move;
        e.delta = e.position - lastPointer_;
        lastPointer_ = e.position;
    }
    if (capture_) {
        capture_->OnCapturedPointer(e);
        return;
    }
    Touch::HandlePointer(e);
    pointerEvents_.Invoke(e);
}

void InputSystem::SetDefaultDevice(InputDeviceKind kind) {
    defaultDevice_ = kind;
    ChangeDevice(kind);
}

void InputSystem::ChangeDevice(InputDeviceKind kind) {
    if (kind == lastDevice_) {
        return;
    }
    lastDevice_ = kind;
    deviceChanged_.Invoke(kind);
}

void InputSystem::NoteDevice(ControlRef ref, Vector2 value) {
    const std::string& device = ControlPath::DeviceOf(ref.control);
    const bool vector = ControlPath::IsVector(ref);
    // Releases and small stick drift say nothing about a change of hands.
    const bool pushed = (vector ? value.Magnitude() : std::fabs(value.x)) >= InputState::PRESS_POINT;
    if (!pushed) {
        return;
    }
    if (device == "Keyboard") {
        ChangeDevice(InputDeviceKind::Keyboard);
    } else if (device == "Gamepad") {
        ChangeDevice(InputDeviceKind::Gamepad);
    } else if (ref.control == ControlPath::PointerPress()) {
        ChangeDevice(InputDeviceKind::Touch);
    }
}

void InputSystem::QueueFinger(const PointerEvent& e) {
    if (e.pointerId <= 0) {
        return; // the leading finger is the pointer controls'
    }
    fingers_.push_back(e);
    if (polling_) {
        EmitFingers();
    }
}

void InputSystem::EmitFingers() {
    // A copy: handlers may queue more.
    std::vector<PointerEvent> fingers;
    fingers.swap(fingers_);
    for (PointerEvent e : fingers) {
        auto held = std::find_if(fingersDown_.begin(), fingersDown_.end(),
                                 [&e](const std::pair<int, Vector2>& f) { return f.first == e.pointerId; });
        const bool down = held != fingersDown_.end();
        // A finger's story is down, moves, up: anything else is dropped.
        if ((e.kind == PointerEventKind::Down) == down) {
            continue;
        }
        if (capture_) {
            continue;
        }
        if (e.kind == PointerEventKind::Down) {
            fingersDown_.emplace_back(e.pointerId, e.position);
            e.delta = Vector2::zero();
        } else {
            e.delta = e.position - held->second;
            if (e.kind == PointerEventKind::Up) {
                fingersDown_.erase(held);
            } else {
                held->second = e.position;
            }
        }
        Touch::HandlePointer(e);
        pointerEvents_.Invoke(e);
    }
}

void InputSystem::BeginCapture(InputCapture* capture) {
    if (capture && !capture_) {
        // Extra fingers are let go off the screen too (see below).
        std::vector<std::pair<int, Vector2>> held;
        held.swap(fingersDown_);
        for (const auto& [id, position] : held) {
            PointerEvent up;
            up.kind = PointerEventKind::Up;
            up.position = Vector2(-1.0f, -1.0f);
            up.pointerId = id;
            Touch::HandlePointer(up);
            pointerEvents_.Invoke(up);
        }
    }
    if (capture && !capture_ && pointerDown_) {
        // A press under way would stay held for the UI and the touch library
        // through the capture; it is taken away with a release off the
        // screen, so no click or tap completes.
        PointerEvent up;
        up.kind = PointerEventKind::Up;
        up.position = Vector2(-1.0f, -1.0f);
        Touch::HandlePointer(up);
        pointerEvents_.Invoke(up);
    }
    capture_ = capture;
}

void InputSystem::EndCapture(InputCapture* capture) {
    if (capture && capture_ == capture) {
        capture_ = nullptr;
    reevaluate_ = false;
        reevaluate_ = true;
    }
}

void InputSystem::PollInput() {
    if (polling_) {
        return;
    }
    polling_ = true;
    const int64_t frame = Time::frameCount;
    ScriptedInput::QueueUpTo(frame);
    EvaluateActions(true);
    if (reevaluate_ && !capture_) {
        // Keys released under a capture end their actions now.
        reevaluate_ = false;
        EvaluateActions(false);
    }
    EmitFingers();
    size_t i = 0;
    for (; i < queue_.size() && i < MAX_CHANGES_PER_POLL; ++i) {
        const Change c = queue_[i]; // a copy: listeners may queue more
        if (!state_.Apply(c.ref, c.value, frame)) {
            continue;
        }
        if (c.source == Source::Device) {
            InputRecorder::Record(frame, c.ref, c.value);
        }
        if (c.source != Source::Derived) {
            NoteDevice(c.ref, c.value);
        }
        const bool pointer =
            c.ref.control == ControlPath::PointerPosition() || c.ref.control == ControlPath::PointerPress();
        if (pointer) {
            EmitPointer(c.ref);
        }
        if (capture_) {
            // Actions are evaluated again after the capture ends, against
            // the state the devices are in then: a key held through it
            // starts its action, a tap made under it leaves no trace.
            if (!pointer) {
                capture_->OnCapturedControl(c.ref, c.value);
            }
            continue;
        }
        if (!pointer) {
            controlChanges_.Invoke(c.ref, c.value);
            if (capture_) {
                // The change opened a full-screen layer (a key pressed a
                // button that shows an advertisement): it is not also the
                // actions' to act on.
                continue;
            }
        }
        EvaluateActions(false);
    }
    if (i < queue_.size()) {
        Log::Error("Input changes kept queuing more changes; " + std::to_string(queue_.size() - i) +
                   " were dropped this frame");
    }
    queue_.clear();
    Touch::EndPoll();
    InputRecorder::Flush();
    polling_ = false;
}

void InputSystem::Clear() {
    for (InputAction* a : enabled_) {
        if (a) {
            a->DisableSilently();
        }
    }
    enabled_.clear();
    enabledHoles_ = false;
    queue_.clear();
    state_.Reset();
    pointerDown_ = false;
    lastPointer_ = Vector2::zero();
    fingers_.clear();
    fingersDown_.clear();
    capture_ = nullptr;
    reevaluate_ = false;
    ChangeDevice(defaultDevice_);
    ScriptedInput::Clear();
    InputRecorder::Close();
    Touch::Reset();
}

} // namespace engine
