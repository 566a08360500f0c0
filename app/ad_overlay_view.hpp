#pragma once

#ifdef STARHOP_WINDOW_BACKEND

namespace platform {
class WindowBackend;
}

namespace app {

// Draws the simulated ad network's full-screen advertisement and banner in
// the window, and turns taps on it into the network's close and click
// calls. Lives in the app because the window back-end sits below the
// services.
class AdOverlayView final {
public:
    explicit AdOverlayView(platform::WindowBackend& window);
    ~AdOverlayView();
    AdOverlayView(const AdOverlayView&) = delete;
    AdOverlayView& operator=(const AdOverlayView&) = delete;

private:
    platform::WindowBackend& window_;
    int fingerHandler_ = 0;
    float closeX0_ = 0, closeY0_ = 0, closeX1_ = 0, closeY1_ = 0; // bottom-left origin
};

} // namespace app

#endif
