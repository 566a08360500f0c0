#pragma once

#include "engine/math/vector2.hpp"
#include "platform/web/canvas_layout.hpp"

#include <array>
#include <map>

namespace platform {

// The page's input as the engine's devices: touches and the mouse on the
// canvas become the pointer (the first finger down leads it; further
// fingers are pointers of their own, so one can run while another jumps), keys on the
// page become keyboard controls, gamepads (sampled each frame, the
// browser's standard mapping) become gamepad controls, and the page being
// hidden (another tab, the phone locked) is the application losing focus,
// which pauses and saves the game.
class WebInput final {
public:
    WebInput() = default;
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Listens on the canvas (a CSS selector) and the page.
    void Attach(const char* canvasSelector);
    void Detach();
    // Where the canvas is, so CSS coordinates become drawing-buffer pixels.
    void SetLayout(const CanvasLayout& layout) { layout_ = layout; }
    // Reads the gamepads; call once per frame.
    void PollGamepads();

    // Called by the page's event handlers.
    bool OnTouch(int eventType, const void* touchEvent);
    bool OnMouse(int eventType, const void* mouseEvent);
    bool OnKey(int eventType, const void* keyEvent);
    void OnVisibility(bool hidden);

private:
    engine::Vector2 ScreenPoint(double cssX, double cssY) const;
    void PointerAt(double cssX, double cssY);
    struct Pad {
        std::array<bool, 17> buttons{};
        float x = 0.0f, y = 0.0f;
    };
    CanvasLayout layout_;
    bool attached_ = false;
    // The finger leading the pointer (-1: none).
    long leadTouch_ = -1;
    // Further fingers down: the page's touch identifier to the engine's finger (1 and up).
    std::map<long, int> fingers_;
    std::map<long, Pad> pads_;
};

} // namespace platform
