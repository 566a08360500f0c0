#pragma once

#include <memory>
#include <string_view>

namespace engine {
class AnimatorController;
struct Template;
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
};
