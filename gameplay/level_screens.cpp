/*
 * Holds the bound screens in a function-local static and falls back to a do-nothing instance, so
 * callers need no null check.
 */
#include "gameplay/level_screens.hpp"

namespace {

LevelScreens*& Bound() {
    static LevelScreens* bound = nullptr;
    return bound;
}

} // namespace

void LevelScreens::Bind(LevelScreens* screens) {
    Bound() = screens;
}

LevelScreens& LevelScreens::Current() {
    static LevelScreens nothingDone;
    LevelScreens* bound = Bound();
    return bound != nullptr ? *bound : nothingDone;
}
