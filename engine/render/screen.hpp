#pragma once

#include <cstdint>

namespace engine {

// The size of the drawing surface in pixels: the window's client area, or
// the headless default of 1080 × 1920 (the UI's reference resolution). The
// platform back-end sets it when the window is made and resized.
class Screen final {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Sizes below 1 are taken as 1.
    static void SetSize(int w, int h);
    // Bumped on every real size change.
    static uint32_t version() { return version_; }
    // Whether the game wants the whole display. The window back-end follows
    // it at its next frame and writes back what the window really is (a key
    // that toggles full screen); headless it is only remembered.
    static bool fullScreen() { return fullScreen_; }
    static void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    static void Reset();

    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;

private:
    inline static int width_ = DEFAULT_WIDTH;
    inline static int height_ = DEFAULT_HEIGHT;
    inline static uint32_t version_ = 0;
    inline static bool fullScreen_ = false;
};

} // namespace engine
