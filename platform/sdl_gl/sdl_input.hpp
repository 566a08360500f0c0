#pragma once

#include <functional>
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

// Turns SDL events into the engine's device controls: keyboard keys, game
// controllers (hot-plugged; d-pad, left stick, face buttons), mouse and touch
// as the pointer. Focus changes become the application's pause notification;
// closing the window or Ctrl+Q asks the application to quit.
class SdlInput final {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window height in pixels, so pointer y can be flipped to a lower-left origin,
    // and the drawable/window ratio for high-DPI screens.
    void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Called for F11 (and alt+enter).
    std::function<void()> onToggleFullscreen;
    // Called when the window size changes.
    std::function<void()> onResize;
    // The window was uncovered, shown or restored.
    std::function<void()> onExposed;

    void Handle(const SDL_Event& e);
    // Opens the controllers already connected at start.
    void OpenConnectedControllers();

private:
    void SetStick(float x, float y);
    std::map<int, _SDL_GameController*> controllers_;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float stickX_ = 0.0f, stickY_ = 0.0f;
};

} // namespace platform
