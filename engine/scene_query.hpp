#pragma once

#include "engine/engine.hpp"
#include "engine/scene_changes.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// FindObjectsOfType<T>, looked up again only when the scenes changed since
// the last call (SceneChanges), for callers that ask every frame. The
// pointers are those of live, active objects as of the call and stay valid
// until the next change; read them in the same frame, never keep them.
template <class T>
class SceneQuery final {
public:
    const std::vector<T*>& Find() {
        const uint64_t now = SceneChanges::Count();
        if (now != seen_) {
            found_.clear();
            FindObjectsOfType<T>(found_);
            seen_ = now;
            ++walks_;
        }
        return found_;
    }
    // How many times Find walked the scenes (tests, benchmarks).
    uint64_t walks() const { return walks_; }

private:
    std::vector<T*> found_;
    uint64_t seen_ = 0;
    uint64_t walks_ = 0;
};

} // namespace engine
