#pragma once

#include "platform/sdl_gl/draw_list.hpp"

#include <cstdint>
#include <vector>

namespace platform {

// Decides, frame by frame, what of a level's picture can be kept from one
// frame to the next: the camera holds still in a room, so the backdrop and
// the opaque models that do not move (floors, walls, props) look the same in
// every frame. The renderer draws them once into a layer off screen and
// copies that layer to the window each frame, then draws only what moves
// and the UI over it. Plain CPU bookkeeping, so it is tested headless; the
// renderer owns the layer's pixels.
//
// Models have no identity in a DrawList, so a model counts as still when a
// model with exactly the same shape, matrix and colour was in the frame
// before: two such models draw the same pixels, whichever is which.
class StillLayer final {
public:
    enum class Action {
        DrawAll, // the view is changing: draw the whole frame as usual
        Build,   // draw the backdrop and `kept()` into the layer, then the rest over it
        Reuse,   // copy the layer to the window, then draw `rest()` over it
    };
    // A model must look the same for this many frames in a row before it
    // goes into the layer: one that stops for a moment would soon have the
    // layer built again.
    static constexpr int STILL_FRAMES = 8;
    // A layer is built again for models that came to rest at most this
    // often; one that lost a model it holds is built again at once.
    static constexpr int REBUILD_FRAMES = 30;

    // What to do for `list` on a `width` x `height` screen. `picturesVersion`
    // changes whenever a texture page does (the same quad may then show
    // other pixels).
    Action Plan(const DrawList& list, int width, int height, uint64_t picturesVersion);
    // The opaque models the layer holds (after Build or Reuse).
    const std::vector<DrawList::Mesh>& kept() const { return kept_; }
    // The list's models the layer does not hold, in the list's order.
    const std::vector<DrawList::Mesh>& rest() const { return rest_; }
    // The layer's pixels are gone (freed, or could not be made): the next
    // frame that can use one builds it.
    void Forget();

private:
    struct Key {
        uint64_t hash;
        uint32_t index;
        bool operator<(const Key& o) const { return hash != o.hash ? hash < o.hash : index < o.index; }
    };
    struct View {
        std::vector<DrawList::Quad> background;
        std::array<float, 16> viewProjection{};
        std::array<float, 3> lightDirection{};
        std::array<float, 4> clearColor{};
        int width = 0, height = 0;
        uint64_t picturesVersion = 0;
        bool valid = false;
    };
    static bool SameView(const View& v, const DrawList& list, int width, int height, uint64_t picturesVersion);
    static void SetView(View& v, const DrawList& list, int width, int height, uint64_t picturesVersion);
    static void SortedKeys(const std::vector<DrawList::Mesh>& meshes, std::vector<Key>& keys);
    // For each of `now` (by `nowKeys`), the index of an equal model of
    // `before` (each used once), or -1.
    void Match(const std::vector<DrawList::Mesh>& now, const std::vector<Key>& nowKeys,
               const std::vector<DrawList::Mesh>& before, const std::vector<Key>& beforeKeys, std::vector<int>& match);
    // Builds `rest_`: the list's models but those of `opaque_` matched.
    void CollectRest(const DrawList& list, const std::vector<int>& inLayer);

    // The frame before: its view, its opaque models and how many frames in
    // a row each had looked the same.
    View previous_;
    std::vector<DrawList::Mesh> previousMeshes_;
    std::vector<Key> previousKeys_;
    std::vector<int> previousAges_;
    // What the layer holds.
    View layer_;
    std::vector<DrawList::Mesh> kept_;
    std::vector<Key> keptKeys_;
    int framesSinceBuild_ = 0;
    // This frame's work.
    std::vector<DrawList::Mesh> opaque_, rest_;
    std::vector<Key> keys_;
    std::vector<int> ages_, match_, keptMatch_;
    std::vector<uint8_t> used_;
};

} // namespace platform
