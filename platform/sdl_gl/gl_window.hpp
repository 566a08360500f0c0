#pragma once

#include <string>

struct SDL_Window;

namespace platform {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string title = "Starhop";
};

// The game's window with an OpenGL 3.3 core context. Vsync is adaptive when
// the driver offers it, plain otherwise.
class GlWindow final {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False, with a sentence for the player in `error`, when no window or no
    // suitable GL context can be had.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    void Swap();
    // Desktop fullscreen on, or back to the window.
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Size of the drawable in pixels (differs from the window on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

} // namespace platform
