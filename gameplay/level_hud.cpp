/*
 * Holds the bound display in a function-local static, which is ready even when first used during
 * static start-up.
 */
#include "gameplay/level_hud.hpp"

namespace {

LevelHud*& Bound() {
    static LevelHud* bound = nullptr;
    return bound;
}

} // namespace

void LevelHud::Bind(LevelHud* hud) {
    Bound() = hud;
}

LevelHud& LevelHud::Current() {
    static LevelHud nothingShown;
    LevelHud* bound = Bound();
    return bound != nullptr ? *bound : nothingShown;
}
