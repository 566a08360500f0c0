/*
 * Records the transform chain up to the root and later checks it link by link.
 */
#include "engine/transform_chain_stamp.hpp"

#include "engine/scene_changes.hpp"
#include "engine/transform.hpp"

namespace engine {

// depth_ stays 0 until the walk succeeds, so giving up midway leaves the stamp empty. Sixteen
// links fit; a seventeenth does not.
void TransformChainStamp::Take(const Transform& t) {
    depth_ = 0;
    size_t depth = 0;
    for (const Transform* p = &t; p; p = p->parent()) {
        if (depth == MAX_DEPTH) {
            return;
        }
        links_[depth++] = {p, p->version()};
    }
    scene_ = SceneChanges::Count();
    depth_ = depth;
}

// Testing the depth before indexing keeps the walk within the recorded links, and the final
// comparison rejects a chain that has become shorter.
bool TransformChainStamp::Matches(const Transform& t) const {
    if (depth_ == 0 || scene_ != SceneChanges::Count()) {
        return false;
    }
    size_t depth = 0;
    for (const Transform* p = &t; p; p = p->parent()) {
        if (depth == depth_ || links_[depth].transform != p || links_[depth].version != p->version()) {
            return false;
        }
        ++depth;
    }
    return depth == depth_;
}

} // namespace engine
