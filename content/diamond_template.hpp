#pragma once

#include <string_view>

namespace engine {
struct Template;
}

// The collectible: a trigger sphere with a gold coin look (normal levels)
// and a cyan booster look (boss levels); tuned by data/templates/diamond.json.
class DiamondTemplate final {
public:
    static constexpr std::string_view NAME = "Diamond";
    static constexpr std::string_view TUNING_FILE = "diamond.json";

    static const engine::Template* Register();
};
