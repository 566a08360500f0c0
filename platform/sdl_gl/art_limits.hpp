#pragma once

#include <cstdint>

namespace platform {

// How the authored pictures and fonts become textures, shared by the window
// (which rasterises at run time) and the bake for builds that cannot.

// Pictures larger than this are rasterised smaller; level backgrounds are
// soft shapes that scale up without showing it.
inline constexpr int MAX_PICTURE_SIDE = 1024;
// Pictures with more pixels than this (as rasterised) are made when first
// drawn and get a page of their own instead of a place in the shared page.
inline constexpr int64_t ON_DEMAND_PIXELS = 256 * 1024;
inline constexpr const char* REGULAR_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* BOLD_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
// The window's icon, in the data folder: the hero.
inline constexpr const char* WINDOW_ICON = "art/skin_red.svg";

} // namespace platform
