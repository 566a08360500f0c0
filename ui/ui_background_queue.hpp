#pragma once

#include "engine/object.hpp"

#include <cstddef>
#include <vector>

namespace engine {
class Transform;
}

namespace Zelmar::UI {

class UIBackground;

// The first-in first-out pool of idle backgrounds of a panel manager. It
// exists only once created (a manager without a background template never
// creates it). Taking and returning reuse the storage, so a warmed-up pool
// allocates nothing.
class UIBackgroundQueue final {
public:
    static constexpr std::size_t INITIAL_CAPACITY = 3;

    bool Created() const { return created; }
    // Empties the queue and makes it usable.
    void Create();
    void Enqueue(UIBackground* bg);
    // The front background, skipping any destroyed since it was queued;
    // nullptr when none is left.
    UIBackground* Dequeue();
    std::size_t Count() const { return count; }
    bool Contains(const UIBackground* bg) const;

    // A copy of `source` under `parent`, hidden at once; nullptr (with an
    // error line) when the copy carries no background.
    static UIBackground* CreateHiddenCopy(const UIBackground& source, engine::Transform& parent);
    static void HideInstantly(UIBackground& bg);

private:
    void Grow();

    std::vector<engine::Ref<UIBackground>> ring;
    std::size_t head = 0;
    std::size_t count = 0;
    bool created = false;
};

} // namespace Zelmar::UI
