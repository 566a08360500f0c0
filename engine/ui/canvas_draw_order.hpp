#pragma once

#include "engine/ui/ui_draw_item.hpp"

#include <vector>

namespace engine {

// The UI graphics of the loaded scenes, back to front: by sorting order
// (lower first), then in hierarchy order (parents before children, earlier
// siblings first). Inactive objects, disabled graphics and everything under
// a disabled canvas are left out. The renderer draws this list; the event
// system hit-tests it from the back of the list.
class CanvasDrawOrder final {
public:
    static void Collect(std::vector<UIDrawItem>& out);
    // The same list with the particle systems of UI effects in their places,
    // for the renderer; hit-testing wants graphics only.
    static void CollectWithParticles(std::vector<UIDrawItem>& out);

private:
    static void CollectAll(std::vector<UIDrawItem>& out, bool particles);
};

} // namespace engine
