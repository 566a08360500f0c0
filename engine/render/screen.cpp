/*
 * Keeps the surface at least one pixel each way and bumps the version only when the size really
 * changes.
 */
#include "engine/render/screen.hpp"

#include <algorithm>

namespace engine {

void Screen::SetSize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (w == width_ && h == height_) {
        return;
    }
    width_ = w;
    height_ = h;
    ++version_;
}

void Screen::Reset() {
    SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    fullScreen_ = false;
}

} // namespace engine
