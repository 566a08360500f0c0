#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace app {

// `starhop --gallery DIR`: a picture of every screen state (ScreenStates)
// at a phone and a desktop window size, drawn by the window renderer, for a
// reviewer to see every screen at once. It writes DIR/<W>x<H>/<state>.png,
// DIR/index.html showing them all with their captions, and DIR/gallery.json
// listing each picture with the UI elements drawn on it (name, kind, text
// and rectangle in pixels from the top left), so a test can look at the
// pixels of a named part. The HUD is also drawn without its UI, to show
// what the UI covers. Needs a display (xvfb-run on a server).
class ScreenGallery final {
public:
    struct Size {
        int width;
        int height;
    };
    static const std::vector<Size>& Sizes();

    // 0 when every picture was written, 1 otherwise (with a line on `err`).
    static int Run(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

    ScreenGallery() = delete;
};

} // namespace app
