#pragma once

#include <string_view>

namespace engine {
struct Template;
}

// The saucer of the win, with its beam and trail; tuned by
// data/templates/ufo.json. Its end point is a room transform, set when the
// room is built.
class UfoTemplate final {
public:
    static constexpr std::string_view NAME = "UFO";
    static constexpr std::string_view TUNING_FILE = "ufo.json";

    static const engine::Template* Register();
};
