#pragma once

#include "engine/ui/rect.hpp"

#include <vector>

namespace engine {

// Where the keyboard or controller focus goes from one control to the next,
// by the controls' screen rectangles alone.
class FocusGeometry final {
public:
    enum class Direction { Up, Down, Left, Right };

    // The index of the control reached from `from` by one step in
    // `direction`: the nearest whose centre lies ahead, its nearest edge no
    // farther to the side than ahead, straight ahead counting for more than
    // off to the side. With nothing
    // ahead, focus wraps round to the far end of the same row or column
    // (the controls whose centres lie within the current one's band); with
    // nothing there either it stays at `from`.
    static int Next(const std::vector<Rect>& rects, int from, Direction direction);
    // The control a player reads first: the topmost, then the leftmost
    // (screen y grows upwards); -1 when there is none.
    static int First(const std::vector<Rect>& rects);
};

} // namespace engine
