#pragma once

#include "engine/input/control_path.hpp"
#include "engine/input/input_device_kind.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/pointer_event.hpp"
#include "engine/input/signal.hpp"
#include "engine/math/vector2.hpp"
#include "engine/subsystem.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class InputAction;
class InputCapture;

// The input subsystem. Registered with the engine on first use. Its poll,
// at the start of every frame:
//   1. queues the scripted input of this frame (ScriptedInput);
//   2. runs the initial state checks of actions enabled since the last poll;
//   3. applies the queued control changes one by one, in order; after each
//      real change it writes device changes to the recorder, turns pointer
//      changes into pointer events (the touch library, then the UI event
//      system) and evaluates every enabled action (callbacks fire here).
//      Changes queued meanwhile (on-screen controls pressed by the pointer)
//      are applied in the same poll;
//   4. sends the touch library's per-frame finger updates.
// While a capture is held, step 3 gives every change to the capture instead
// of the touch library, the UI and the actions.
class InputSystem final : public Subsystem {
public:
    enum class Source {
        Device,  // the platform back-end and tests; recorded
        Script,  // scripted input
        Derived, // on-screen controls (they follow the recorded pointer)
    };

    static InputSystem& Instance();

    const InputState& state() const { return state_; }
    // Applied at this frame's poll when one is running, else at the next.
    void Queue(ControlRef ref, Vector2 value, Source source);
    bool polling() const { return polling_; }

    // A finger beside the one leading the pointer (multi-touch: running
    // and jumping at once), as pointer `e.pointerId` (1 and up). Sent at
    // this frame's poll when one is running, else at the next, before the
    // control changes; it reaches the touch library and the UI as the
    // pointer does (on-screen controls it presses drive their controls),
    // but no action reads it and it is not recorded: the pointer controls
    // are the leading finger's. Dropped while a capture is held. The
    // event's delta is worked out here.
    void QueueFinger(const PointerEvent& e);

    // Pointer events of each poll, in order. For engine systems (the UI
    // event system); kept across Engine::Reset.
    Signal<const PointerEvent&>& pointerEvents() { return pointerEvents_; }
    // Every applied change of a key, button, stick or trigger while no
    // capture holds the input, before any action sees it: the UI's keyboard
    // focus acts on the screen as it was when the key went down, not as an
    // action's callback leaves it. Kept across Engine::Reset.
    Signal<ControlRef, Vector2>& controlChanges() { return controlChanges_; }

    void PollInput() override;
    void Clear() override;

    // A full-screen layer takes every input change from the next applied
    // change on (see InputCapture). Taking it again is harmless; a new
    // capture replaces the old. Ending it hands input back to the touch
    // library, the UI and the actions. Engine::Reset ends any capture.
    void BeginCapture(InputCapture* capture);
    void EndCapture(InputCapture* capture);
    InputCapture* capture() const { return capture_; }

    // The kind of device the player last used: a key or controller button
    // pressed, a stick pushed past half-way, or a pointer press (moving the
    // mouse alone changes nothing, so a keyboard player who nudges it keeps
    // the keyboard's wording). Device and scripted changes count; controls
    // derived from the pointer do not. Before any input, and after a reset,
    // it is the default device.
    InputDeviceKind lastDevice() const { return lastDevice_; }
    // What a player is taken to use before the first input: a window on a
    // desktop sets the keyboard. Also becomes the last device.
    void SetDefaultDevice(InputDeviceKind kind);
    InputDeviceKind defaultDevice() const { return defaultDevice_; }
    // Called when the last device changes; kept across Engine::Reset.
    Signal<InputDeviceKind>& deviceChanged() { return deviceChanged_; }

    // Called by InputAction.
    void RegisterEnabled(InputAction* action);
    void UnregisterEnabled(InputAction* action);

private:
    InputSystem() = default;

    struct Change {
        ControlRef ref;
        Vector2 value;
        Source source;
    };
    void EvaluateActions(bool initialChecksOnly);
    void EmitPointer(ControlRef ref);
    void NoteDevice(ControlRef ref, Vector2 value);
    void ChangeDevice(InputDeviceKind kind);
    void EmitFingers();

    InputState state_;
    std::vector<Change> queue_;
    std::vector<InputAction*> enabled_;
    int iterating_ = 0;
    bool enabledHoles_ = false;
    bool polling_ = false;
    bool pointerDown_ = false;
    Vector2 lastPointer_;
    InputCapture* capture_ = nullptr;
    // The actions are due an evaluation after a capture ended.
    bool reevaluate_ = false;
    Signal<const PointerEvent&> pointerEvents_;
    InputDeviceKind defaultDevice_ = InputDeviceKind::Touch;
    InputDeviceKind lastDevice_ = InputDeviceKind::Touch;
    Signal<InputDeviceKind> deviceChanged_;
    Signal<ControlRef, Vector2> controlChanges_;
    std::vector<PointerEvent> fingers_;
    // The extra fingers down now, with their last positions.
    std::vector<std::pair<int, Vector2>> fingersDown_;
};

} // namespace engine
