#pragma once

namespace platform {

// Where the game's canvas sits on the page and how many pixels it has. The
// game is made for a phone held upright: a portrait page is filled, a
// landscape one shows a 9:16 portrait strip centred across its width with
// bars either side. The drawing buffer has the page's device pixels (CSS
// size times the device pixel ratio), so a phone's screen is drawn sharp.
struct CanvasLayout {
    static constexpr double PORTRAIT_ASPECT = 9.0 / 16.0; // width over height

    double left = 0.0, top = 0.0;             // CSS pixels from the page's top left
    double cssWidth = 1.0, cssHeight = 1.0;   // CSS pixels
    int pixelWidth = 1, pixelHeight = 1;      // drawing buffer

    // Page sizes and ratios that are not positive (a hidden frame, a
    // broken report) are taken as 1, so the canvas never has no pixels.
    static CanvasLayout For(double pageWidth, double pageHeight, double devicePixelRatio);
};

} // namespace platform
