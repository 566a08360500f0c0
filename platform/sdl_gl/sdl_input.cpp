/*
 * Translates SDL events, one per `Handle` call, into values stored in `engine::InputDevices` under
 * control paths, 1 for held and 0 for released. Pointer positions are scaled to drawable pixels
 * and flipped to a lower-left origin, so `SetWindowSize` must be called before pointer events
 * arrive and again after a resize. Opened controllers are kept by instance id until they are
 * unplugged or this object dies. They share the same gamepad paths, so the latest event from
 * whichever pad wins.
 */
#include "platform/sdl_gl/sdl_input.hpp"

#include "engine/application.hpp"
#include "engine/input/input_devices.hpp"

#include <SDL2/SDL.h>

#include <cmath>
#include <string>

namespace platform {

namespace {

// Keyboard keys the game can bind, by SDL key code.
const char* KeyPath(SDL_Keycode key) {
    // Letters and digits are missing here because `Handle` builds their paths itself; null means
    // the key is ignored.
    switch (key) {
    case SDLK_SPACE: return "<Keyboard>/space";
    case SDLK_RETURN: return "<Keyboard>/enter";
    case SDLK_ESCAPE: return "<Keyboard>/escape";
    case SDLK_TAB: return "<Keyboard>/tab";
    case SDLK_BACKSPACE: return "<Keyboard>/backspace";
    case SDLK_LEFT: return "<Keyboard>/leftArrow";
    case SDLK_RIGHT: return "<Keyboard>/rightArrow";
    case SDLK_UP: return "<Keyboard>/upArrow";
    case SDLK_DOWN: return "<Keyboard>/downArrow";
    case SDLK_LSHIFT: return "<Keyboard>/leftShift";
    case SDLK_RSHIFT: return "<Keyboard>/rightShift";
    case SDLK_LCTRL: return "<Keyboard>/leftCtrl";
    case SDLK_RCTRL: return "<Keyboard>/rightCtrl";
    case SDLK_LALT: return "<Keyboard>/leftAlt";
    case SDLK_RALT: return "<Keyboard>/rightAlt";
    default: return nullptr;
    }
}

// SDL names the face buttons by their place on an Xbox pad, so A is the bottom one whatever is
// printed on it. Null means the button is ignored.
const char* ButtonPath(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "<Gamepad>/buttonSouth";
    case SDL_CONTROLLER_BUTTON_B: return "<Gamepad>/buttonEast";
    case SDL_CONTROLLER_BUTTON_X: return "<Gamepad>/buttonWest";
    case SDL_CONTROLLER_BUTTON_Y: return "<Gamepad>/buttonNorth";
    case SDL_CONTROLLER_BUTTON_START: return "<Gamepad>/start";
    case SDL_CONTROLLER_BUTTON_BACK: return "<Gamepad>/select";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "<Gamepad>/leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "<Gamepad>/rightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "<Gamepad>/dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "<Gamepad>/dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "<Gamepad>/dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "<Gamepad>/dpad/right";
    default: return nullptr;
    }
}

} // namespace

// The handles are owned here, so destroy this object before SDL shuts down its controller
// subsystem.
SdlInput::~SdlInput() {
    for (auto& [id, c] : controllers_) {
        SDL_GameControllerClose(c);
    }
}

void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // Sizes of zero or less fall back to 1 with a scale of 1, which avoids a division by zero. A
    // window 800 wide with a drawable of 1600 gives a scale of 2.
    windowWidth_ = windowWidth > 0 ? windowWidth : 1;
    windowHeight_ = windowHeight > 0 ? windowHeight : 1;
    scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
}

void SdlInput::OpenConnectedControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
                // The index `i` is only a position in the current device list and can shift as
                // devices come and go. The instance id stays the same while the controller is
                // connected, and the removal event carries it.
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            }
        }
    }
}

void SdlInput::SetStick(float x, float y) {
    // A small dead zone so a resting stick reads as centred.
    constexpr float DEAD = 0.2f;
    // Each axis is cut on its own and not rescaled: (0.9, 0.1) becomes (0.9, 0), and 0.25 stays
    // 0.25.
    auto shape = [](float v) { return std::fabs(v) < DEAD ? 0.0f : v; };
    engine::InputDevices::Set("<Gamepad>/leftStick", engine::Vector2{shape(x), shape(y)});
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        engine::Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            engine::Application::SetFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            engine::Application::SetFocus(true);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && onResize) {
            // SDL sends SIZE_CHANGED for changes made by the program as well as by the user. The
            // callback is tested first because calling an empty `std::function` throws.
            onResize();
        } else if ((e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED) &&
                   onExposed) {
            onExposed();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        SDL_Keycode key = e.key.keysym.sym;
        // Shortcuts are tested before the bindings and leave the switch, so this press never
        // reaches the game as a plain q.
        if (down && key == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
            engine::Application::Quit();
            break;
        }
        // Skipping repeats keeps a held key from toggling again and again. The press is used up
        // even when no callback is set.
        if (down && !e.key.repeat &&
            (key == SDLK_F11 || (key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            if (onToggleFullscreen) {
                onToggleFullscreen();
            }
            break;
        }
        // The first press has already set the control to 1, so repeats add nothing.
        if (e.key.repeat) {
            break;
        }
        // SDL's letter and digit key codes follow ASCII order, so the offset picks the character:
        // SDLK_c gives "<Keyboard>/c" and, below, SDLK_7 gives "<Keyboard>/digit7".
        if (key >= SDLK_a && key <= SDLK_z) {
            std::string path = "<Keyboard>/";
            path += static_cast<char>('a' + (key - SDLK_a));
            engine::InputDevices::Set(path, down ? 1.0f : 0.0f);
        } else if (key >= SDLK_0 && key <= SDLK_9) {
            std::string path = "<Keyboard>/digit";
            path += static_cast<char>('0' + (key - SDLK_0));
            engine::InputDevices::Set(path, down ? 1.0f : 0.0f);
        } else if (const char* p = KeyPath(key)) {
            engine::InputDevices::Set(p, down ? 1.0f : 0.0f);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // In this event `which` is a device index, as `SDL_GameControllerOpen` expects; in the
        // removal event below it is the instance id, the key of `controllers_`.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers_.find(e.cdevice.which);
        if (it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
            // A pulled controller leaves nothing held down.
            for (const char* p : {"<Gamepad>/dpad/up", "<Gamepad>/dpad/down", "<Gamepad>/dpad/left",
                                  "<Gamepad>/dpad/right", "<Gamepad>/buttonSouth"}) {
                engine::InputDevices::Set(p, 0.0f);
            }
            // The remembered axes are cleared too, or the next event for one axis would bring back
            // the old value of the other.
            stickX_ = stickY_ = 0.0f;
            SetStick(0.0f, 0.0f);
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const char* p = ButtonPath(e.cbutton.button)) {
            engine::InputDevices::Set(p, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        // Scales the 16-bit axis to about -1 to 1. An event carries a single axis, so the other is
        // taken from `stickX_` or `stickY_`, which hold the values before the dead zone.
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            stickX_ = v;
            SetStick(stickX_, stickY_);
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            stickY_ = -v; // SDL's y grows downwards
            SetStick(stickX_, stickY_);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        // With a window 600 high and both scales 2, the mouse at (100, 50) becomes (200, (600 -
        // 50) * 2) = (200, 1100).
        engine::InputDevices::SetPointerPosition(
            {static_cast<float>(e.motion.x) * scaleX_,
             static_cast<float>(windowHeight_ - e.motion.y) * scaleY_});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also report a touch as a mouse button; those are skipped because the finger
        // events below already set the press. The position is set first, so it is current when the
        // press is.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            engine::InputDevices::SetPointerPosition(
                {static_cast<float>(e.button.x) * scaleX_,
                 static_cast<float>(windowHeight_ - e.button.y) * scaleY_});
            engine::InputDevices::SetPointerPressed(e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Touch coordinates are normalised to the window; the first finger is the pointer.
        engine::InputDevices::SetPointerPosition(
            {e.tfinger.x * static_cast<float>(windowWidth_) * scaleX_,
             (1.0f - e.tfinger.y) * static_cast<float>(windowHeight_) * scaleY_});
        // Motion updates only the position and leaves the pressed state as it was.
        if (e.type != SDL_FINGERMOTION) {
            engine::InputDevices::SetPointerPressed(e.type == SDL_FINGERDOWN);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace platform
