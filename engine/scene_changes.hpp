#pragma once

#include <cstdint>

namespace engine {

// Counts changes to what a scene-wide lookup sees: objects and components
// made or destroyed, objects activated or deactivated, moved to another
// parent, sibling place or scene. A caller that looks up objects of a type
// every frame keeps the result until the count moves (SceneQuery).
class SceneChanges final {
public:
    static uint64_t Count() { return count_; }
    static void Note() { ++count_; }

    SceneChanges() = delete;

private:
    static inline uint64_t count_ = 1;
};

} // namespace engine
