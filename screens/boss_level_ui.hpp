#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <vector>

namespace engine {
class Image;
class SceneObject;
class Transform;
} // namespace engine

// The boss node at the end of a chapter's path: a bag of key slots filled
// in order, and the road into the node, drawn complete once the boss is open.
class BossLevelUI final : public engine::Behaviour {
public:
    // Keys that open the boss node.
    static constexpr int KEYS_TO_OPEN = 3;

    BossLevelUI();
    ~BossLevelUI() override;

    // Shows the first `numOfkey` slots (at most all of them).
    void AddKey(int numOfkey);
    // The slot the `numOfkey`-th key goes to; nullptr when there is no such slot.
    engine::Transform* GetKeyPosition(int numOfkey) const;

    std::vector<engine::Ref<engine::SceneObject>> key;
    engine::Ref<engine::Image> roadToBoss;
};
