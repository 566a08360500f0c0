#pragma once

#if defined(STARHOP_WINDOW_BACKEND) || defined(STARHOP_WEB_BACKEND)

namespace platform {
class WindowBackend;
class WebBackend;
} // namespace platform

namespace app {

// The surface the overlay draws on: the desktop window or the browser's
// canvas, which offer the same topmost layer and text layout.
#ifdef STARHOP_WEB_BACKEND
using OverlaySurface = platform::WebBackend;
#else
using OverlaySurface = platform::WindowBackend;
#endif

// Draws the simulated ad network's full-screen advertisement and banner in
// the window, over everything else. Taps on it are the network's own: it
// holds the input capture while the advertisement shows. Lives in the app
// because the window back-end sits below the services.
class AdOverlayView final {
public:
    explicit AdOverlayView(OverlaySurface& window);
    ~AdOverlayView();
    AdOverlayView(const AdOverlayView&) = delete;
    AdOverlayView& operator=(const AdOverlayView&) = delete;

private:
    OverlaySurface& window_;
};

} // namespace app

#endif
