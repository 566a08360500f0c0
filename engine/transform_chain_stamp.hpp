#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class Transform;

// Remembers where a transform stood: its version and those of all its
// parents, and the scene's change count (new parents, components made or
// destroyed). While the stamp still matches, nothing that places the
// transform in the world (or finds the canvases above it) has changed, so a
// result worked out from those values then still holds. Checking costs one
// walk up the parents, against a walk with rotations and scales per value.
class TransformChainStamp final {
public:
    // Takes the stamp of `t` now. A chain deeper than the stamp can hold
    // leaves it empty, so it never matches.
    void Take(const Transform& t);
    bool Matches(const Transform& t) const;
    void Clear() { depth_ = 0; }

private:
    static constexpr size_t MAX_DEPTH = 16;
    struct Link {
        const Transform* transform = nullptr;
        uint32_t version = 0;
    };
    std::array<Link, MAX_DEPTH> links_{};
    size_t depth_ = 0; // 0: empty
    uint64_t scene_ = 0;
};

} // namespace engine
