#pragma once

#include <memory>
#include <string_view>

namespace engine {
class AnimatorController;
class Transform;
} // namespace engine
class SkinPreviewScene;
class TemplateTuning;

// The skin shop's turning model: the character's body and the twelve skins'
// accessories from the character tuning (data/templates/player.json), with
// an animator of the four preview poses, and no mover, input or controller,
// so the game never mistakes it for the player.
class SkinPreviewScreen final {
public:
    static constexpr std::string_view NAME = "SkinPreviewScene";

    // Builds the model, active (GameController hides it at its start).
    static SkinPreviewScene* Build(engine::Transform* parent = nullptr);
    // Idle, Win, Run and Falling as triggers from any state, with the
    // lengths the character tuning gives them.
    static std::shared_ptr<engine::AnimatorController> BuildController(const TemplateTuning& animator);
};
