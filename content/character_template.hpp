#pragma once

#include "gameplay/player_outfit.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AnimatorController;
struct Template;
class Transform;
} // namespace engine
class TemplateTuning;

// The player character: a small round hero in a space suit with a bubble
// helmet, on a capsule mover, with its input, animator, outfit (the twelve
// skins' colours and accessories) and controller; tuned by
// data/templates/player.json.
class CharacterTemplate final {
public:
    static constexpr std::string_view NAME = "Player";
    static constexpr std::string_view TUNING_FILE = "player.json";

    // Reads the tuning and registers the template (again: replaces it).
    static const engine::Template* Register();
    // The animator's states and clip events from the tuning's "animator".
    static std::shared_ptr<engine::AnimatorController> BuildController(const TemplateTuning& animator);
    // Makes the model parts described in data under `parent`, collecting
    // their renderers and/or objects (either may be null). The skin preview
    // builds the same outfit.
    static void AddParts(engine::Transform& parent, const std::vector<TemplateTuning>& parts,
                         PlayerOutfit::RendererList* renderers, PlayerOutfit::ObjectList* objects);
};
