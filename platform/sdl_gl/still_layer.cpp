#include "platform/sdl_gl/still_layer.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool Opaque(const DrawList::Mesh& m) { return m.color[3] >= 1.0f; }

// FNV-1a over the model's kind and the bits of its numbers: equal models
// hash the same (a -0 and a 0 may not, and then count as moved, which only
// costs a redraw).
uint64_t Hash(const DrawList::Mesh& m) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            h ^= (v >> (b * 8)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    add(static_cast<uint32_t>(m.kind));
    for (float f : m.model) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        add(bits);
    }
    for (float f : m.color) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        add(bits);
    }
    return h;
}

// Ages stop counting here: past the threshold only "still" matters.
constexpr int MAX_AGE = 1 << 20;

} // namespace

bool StillLayer::SameView(const View& v, const DrawList& list, int width, int height, uint64_t picturesVersion) {
    return v.valid && v.width == width && v.height == height && v.picturesVersion == picturesVersion &&
           v.viewProjection == list.viewProjection && v.lightDirection == list.lightDirection &&
           v.clearColor == list.clearColor && v.background == list.background;
}

void StillLayer::SetView(View& v, const DrawList& list, int width, int height, uint64_t picturesVersion) {
    v.background = list.background; // keeps its capacity
    v.viewProjection = list.viewProjection;
    v.lightDirection = list.lightDirection;
    v.clearColor = list.clearColor;
    v.width = width;
    v.height = height;
    v.picturesVersion = picturesVersion;
    v.valid = true;
}

void StillLayer::SortedKeys(const std::vector<DrawList::Mesh>& meshes, std::vector<Key>& keys) {
    keys.resize(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        keys[i] = {Hash(meshes[i]), static_cast<uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end());
}

void StillLayer::Match(const std::vector<DrawList::Mesh>& now, const std::vector<Key>& nowKeys,
                       const std::vector<DrawList::Mesh>& before, const std::vector<Key>& beforeKeys,
                       std::vector<int>& match) {
    match.assign(now.size(), -1);
    used_.assign(before.size(), 0);
    size_t b = 0;
    for (size_t a = 0; a < nowKeys.size();) {
        const uint64_t h = nowKeys[a].hash;
        size_t aEnd = a;
        while (aEnd < nowKeys.size() && nowKeys[aEnd].hash == h) {
            ++aEnd;
        }
        while (b < beforeKeys.size() && beforeKeys[b].hash < h) {
            ++b;
        }
        size_t bEnd = b;
        while (bEnd < beforeKeys.size() && beforeKeys[bEnd].hash == h) {
            ++bEnd;
        }
        // Within one hash, pair equal models; a rare collision of unequal
        // ones pairs with nothing.
        for (size_t i = a; i < aEnd; ++i) {
            const DrawList::Mesh& m = now[nowKeys[i].index];
            for (size_t j = b; j < bEnd; ++j) {
                const uint32_t k = beforeKeys[j].index;
                if (!used_[k] && before[k] == m) {
                    used_[k] = 1;
                    match[nowKeys[i].index] = static_cast<int>(k);
                    break;
                }
            }
        }
        a = aEnd;
        b = bEnd;
    }
}

void StillLayer::CollectRest(const DrawList& list, const std::vector<int>& inLayer) {
    rest_.clear();
    size_t o = 0;
    for (const DrawList::Mesh& m : list.meshes) {
        if (Opaque(m)) {
            if (inLayer[o++] >= 0) {
                continue;
            }
        }
        rest_.push_back(m);
    }
}

void StillLayer::Forget() {
    layer_.valid = false;
    kept_.clear();
    keptKeys_.clear();
}

StillLayer::Action StillLayer::Plan(const DrawList& list, int width, int height, uint64_t picturesVersion) {
    opaque_.clear();
    for (const DrawList::Mesh& m : list.meshes) {
        if (Opaque(m)) {
            opaque_.push_back(m);
        }
    }
    SortedKeys(opaque_, keys_);
    // How long each model has stood where it is in the world (a camera
    // shake moves none of them), and whether the view is the one before.
    const bool steady = SameView(previous_, list, width, height, picturesVersion);
    ages_.assign(opaque_.size(), 0);
    Match(opaque_, keys_, previousMeshes_, previousKeys_, match_);
    for (size_t i = 0; i < opaque_.size(); ++i) {
        if (match_[i] >= 0) {
            ages_[i] = std::min(previousAges_[static_cast<size_t>(match_[i])] + 1, MAX_AGE);
        }
    }
    SetView(previous_, list, width, height, picturesVersion);
    previousMeshes_ = opaque_;
    previousKeys_ = keys_;
    previousAges_ = ages_;

    if (SameView(layer_, list, width, height, picturesVersion)) {
        Match(opaque_, keys_, kept_, keptKeys_, keptMatch_);
        const auto found = static_cast<size_t>(std::count_if(keptMatch_.begin(), keptMatch_.end(),
                                                             [](int k) { return k >= 0; }));
        if (found == kept_.size()) {
            ++framesSinceBuild_;
            bool newlyStill = false;
            for (size_t i = 0; i < opaque_.size() && !newlyStill; ++i) {
                newlyStill = keptMatch_[i] < 0 && ages_[i] >= STILL_FRAMES;
            }
            if (!newlyStill || framesSinceBuild_ < REBUILD_FRAMES || !steady) {
                CollectRest(list, keptMatch_);
                return Action::Reuse;
            }
        }
    }
    if (!steady) {
        // The view moves (a shake, another room): nothing is known to hold
        // still. The layer stays, for a view that comes back to it.
        rest_ = list.meshes;
        return Action::DrawAll;
    }
    kept_.clear();
    match_.assign(opaque_.size(), -1);
    for (size_t i = 0; i < opaque_.size(); ++i) {
        if (ages_[i] >= STILL_FRAMES) {
            kept_.push_back(opaque_[i]);
            match_[i] = 0;
        }
    }
    SortedKeys(kept_, keptKeys_);
    SetView(layer_, list, width, height, picturesVersion);
    framesSinceBuild_ = 0;
    CollectRest(list, match_);
    return Action::Build;
}

} // namespace platform
