#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace platform {

// What the build bakes for the window and the window reads back: the
// authored SVG pictures rasterised ahead of time at a few picture scales, so
// the game process needs no SVG renderer (and maps none of its libraries).
// The bake and the game agree through the names and rules below.
class BakedArt final {
public:
    // The picture scales baked (pixels per authored pixel). A window draws
    // with the smallest one at or above the scale its surface needs, so a
    // picture is never drawn blurrier than its screen.
    static constexpr std::array<float, 7> SCALES = {0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f};
    // The layout file in the baked folder.
    static constexpr const char* LAYOUT_FILE = "pictures.json";
    // The window's icon, baked at ICON_SIDE pixels square.
    static constexpr int ICON_SIDE = 128;

    // The baked scale a surface needing `scale` draws with.
    static float ScaleFor(float scale);
    // The key of a scale in the layout file ("500" for 0.5).
    static std::string ScaleKey(float scale);
    // A fingerprint of a file's bytes; empty when it cannot be read. A baked
    // picture is used only while its source still has the fingerprint it
    // was baked from, so an edited SVG is never shown stale.
    static std::string Fingerprint(const std::filesystem::path& file);
    // A picture's size once rasterised at `scale`: the authored size times
    // the scale, large ones brought down to MAX_PICTURE_SIDE.
    static void RasterSize(int authoredWidth, int authoredHeight, float scale, int& width, int& height);

    BakedArt() = delete;
};

} // namespace platform
