#pragma once

#ifdef STARHOP_WINDOW_BACKEND

namespace platform {
class WindowBackend;
}

namespace app {

// Draws the simulated ad network's full-screen advertisement and banner in
// the window, over everything else. Taps on it are the network's own: it
// holds the input capture while the advertisement shows. Lives in the app
// because the window back-end sits below the services.
class AdOverlayView final {
public:
    explicit AdOverlayView(platform::WindowBackend& window);
    ~AdOverlayView();
    AdOverlayView(const AdOverlayView&) = delete;
    AdOverlayView& operator=(const AdOverlayView&) = delete;

private:
    platform::WindowBackend& window_;
};

} // namespace app

#endif
