/*
 * Translates browser events into calls on the engine's input devices. Attach registers plain
 * callbacks that carry this object as user data; they forward to the On... methods, which turn
 * page positions into drawing-buffer pixels through the stored layout. One touch at a time leads
 * the pointer, and while it does the mouse is ignored; other touches get finger numbers of their
 * own. Gamepads send no events here: PollGamepads samples them and passes on only what differs
 * from the state it remembers. The layout must be set before the first touch or mouse event, since
 * positions are divided by its CSS size.
 */
#include "platform/web/web_input.hpp"

#include "engine/application.hpp"
#include "engine/input/input_devices.hpp"
#include "platform/web/dom_controls.hpp"

#include <emscripten/html5.h>

#include <algorithm>
#include <string>

namespace platform {

namespace {

// The user pointer is the `this` that Attach registered, so it must be cast back to exactly this
// type.
WebInput* Self(void* user) { return static_cast<WebInput*>(user); }

// The returned value tells Emscripten whether the event was used; EM_TRUE stops the browser's
// default action for it.
EM_BOOL TouchHandler(int type, const EmscriptenTouchEvent* e, void* user) {
    return Self(user)->OnTouch(type, e) ? EM_TRUE : EM_FALSE;
}
EM_BOOL MouseHandler(int type, const EmscriptenMouseEvent* e, void* user) {
    return Self(user)->OnMouse(type, e) ? EM_TRUE : EM_FALSE;
}
EM_BOOL KeyHandler(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return Self(user)->OnKey(type, e) ? EM_TRUE : EM_FALSE;
}
EM_BOOL VisibilityHandler(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Self(user)->OnVisibility(e->hidden != 0);
    return EM_FALSE;
}

} // namespace

// The registered callbacks hold a raw pointer to this object, so they must be gone before it is.
WebInput::~WebInput() { Detach(); }

void WebInput::Attach(const char* canvas) {
    if (attached_) {
        return;
    }
    attached_ = true;
    // Touches need no listener on the window: the browser keeps sending a touch to the element it
    // began on, even when the finger slides off.
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, TouchHandler);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, TouchHandler);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, TouchHandler);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, TouchHandler);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, MouseHandler);
    // Up and moves on the whole page: a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseHandler);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseHandler);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyHandler);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyHandler);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, VisibilityHandler);
}

void WebInput::Detach() {
    if (!attached_) {
        return;
    }
    attached_ = false;
    // This removes every listener set through Emscripten's HTML5 API, not just those from Attach,
    // so other code using that API would lose its own as well.
    emscripten_html5_remove_all_event_listeners();
}

engine::Vector2 WebInput::ScreenPoint(double cssX, double cssY) const {
    // Drawing-buffer pixels with the origin at the lower left.
    const double sx = static_cast<double>(layout_.pixelWidth) / layout_.cssWidth;
    const double sy = static_cast<double>(layout_.pixelHeight) / layout_.cssHeight;
    // Example: a canvas of 400 x 300 CSS pixels with a buffer of 800 x 600 has a scale of 2, and
    // the CSS point (100, 50) becomes (200, 500), as y is measured from the bottom: (300 - 50) *
    // 2.
    return {static_cast<float>(cssX * sx), static_cast<float>((layout_.cssHeight - cssY) * sy)};
}

void WebInput::PointerAt(double cssX, double cssY) {
    engine::InputDevices::SetPointerPosition(ScreenPoint(cssX, cssY));
}

bool WebInput::OnTouch(int type, const void* data) {
    const auto* e = static_cast<const EmscriptenTouchEvent*>(data);
    const bool lifted = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists all current touches, also those that did not cause it; handling these
        // would repeat moves, or lift fingers that are still down.
        if (!t.isChanged) {
            continue;
        }
        const double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
        // Only a new touch can take a free lead. When the leading finger lifts, fingers already
        // down keep their own numbers, and the next one to land leads.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && leadTouch_ < 0) {
            leadTouch_ = t.identifier;
            PointerAt(x, y);
            engine::InputDevices::SetPointerPressed(true);
            continue;
        }
        if (t.identifier == leadTouch_) {
            // The position is set before the release, so the pointer is let go where the finger
            // left the screen.
            PointerAt(x, y);
            if (lifted) {
                engine::InputDevices::SetPointerPressed(false);
                leadTouch_ = -1;
            }
            continue;
        }
        // Any other finger is one of its own (the thumb on jump while the
        // other holds a run button).
        auto finger = fingers_.find(t.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && finger == fingers_.end()) {
            // Takes the lowest free number. With fingers 1 and 2 down, lifting 1 and touching
            // again gives 1 once more, so numbers stay small however large the browser's
            // identifiers grow.
            int id = 1;
            while (std::any_of(fingers_.begin(), fingers_.end(),
                               [id](const std::pair<const long, int>& f) { return f.second == id; })) {
                ++id;
            }
            finger = fingers_.emplace(t.identifier, id).first;
            engine::InputDevices::SetFinger(id, engine::PointerEventKind::Down, ScreenPoint(x, y));
        } else if (finger != fingers_.end()) {
            // A move or lift of a touch whose start was not seen matches no entry and is dropped.
            // The entry is erased only after its number has been used.
            engine::InputDevices::SetFinger(finger->second,
                                            lifted ? engine::PointerEventKind::Up : engine::PointerEventKind::Move,
                                            ScreenPoint(x, y));
            if (lifted) {
                fingers_.erase(finger);
            }
        }
    }
    // Taken: the page neither scrolls nor zooms, nor makes mouse events of it.
    return true;
}

bool WebInput::OnMouse(int type, const void* data) {
    const auto* e = static_cast<const EmscriptenMouseEvent*>(data);
    if (leadTouch_ >= 0) {
        return false; // a finger leads the pointer
    }
    // targetX/Y are relative to the event's own target; the canvas-relative
    // position is the page position less the canvas's place.
    const double x = static_cast<double>(e->clientX) - layout_.left;
    const double y = static_cast<double>(e->clientY) - layout_.top;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        PointerAt(x, y);
        return false;
    }
    // Only button 0, the main one, presses the pointer; the others keep their browser meaning.
    if (e->button != 0) {
        return false;
    }
    PointerAt(x, y);
    engine::InputDevices::SetPointerPressed(type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    // Only the press is claimed; a release may happen anywhere on the page and is left to the page
    // too.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

bool WebInput::OnKey(int type, const void* data) {
    const auto* e = static_cast<const EmscriptenKeyboardEvent*>(data);
    const std::string path = DomControls::KeyPath(e->code);
    if (path.empty() || e->ctrlKey || e->metaKey) {
        return false; // the browser's own shortcuts stay the browser's
    }
    // While a key is held the browser repeats keydown. The repeats change nothing in the engine
    // but are still claimed below, or a held arrow would scroll the page.
    if (!e->repeat) {
        engine::InputDevices::Set(path, type == EMSCRIPTEN_EVENT_KEYDOWN ? 1.0f : 0.0f);
    }
    // Arrows and space would scroll the page.
    return true;
}

void WebInput::OnVisibility(bool hidden) { engine::Application::SetFocus(!hidden); }

void WebInput::PollGamepads() {
    // The sample must come first: the count and the states read below are those of the last
    // snapshot taken.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS) {
            continue;
        }
        // A gamepad seen for the first time gets an entry at rest, so a button already held then
        // is sent as a press.
        Pad& pad = pads_[state.index];
        if (!state.connected) {
            // A pulled gamepad leaves nothing held down.
            for (size_t b = 0; b < pad.buttons.size(); ++b) {
                if (pad.buttons[b]) {
                    // Buttons without an engine control give null and are passed over, here and in
                    // the loop further down.
                    if (const char* path = DomControls::GamepadButtonPath(static_cast<int>(b))) {
                        engine::InputDevices::Set(path, 0.0f);
                    }
                }
            }
            if (pad.x != 0.0f || pad.y != 0.0f) {
                engine::InputDevices::Set("<Gamepad>/leftStick", engine::Vector2{0.0f, 0.0f});
            }
            // The erase ends the life of `pad`, so nothing may use it afterwards. If the gamepad
            // returns, it starts again from rest.
            pads_.erase(state.index);
            continue;
        }
        // Buttons beyond the 17 remembered are not read.
        for (int b = 0; b < state.numButtons && b < static_cast<int>(pad.buttons.size()); ++b) {
            const bool down = state.digitalButton[b] != 0;
            if (down != pad.buttons[static_cast<size_t>(b)]) {
                pad.buttons[static_cast<size_t>(b)] = down;
                if (const char* path = DomControls::GamepadButtonPath(b)) {
                    engine::InputDevices::Set(path, down ? 1.0f : 0.0f);
                }
            }
        }
        if (state.numAxes >= 2) {
            // The page's y grows downwards.
            const float x = DomControls::StickAxis(state.axis[0]);
            const float y = -DomControls::StickAxis(state.axis[1]);
            // Only changes are sent, so an idle gamepad does not reset a stick that another one is
            // holding over.
            if (x != pad.x || y != pad.y) {
                pad.x = x;
                pad.y = y;
                engine::InputDevices::Set("<Gamepad>/leftStick", engine::Vector2{x, y});
            }
        }
    }
}

} // namespace platform
