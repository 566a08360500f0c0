#pragma once

#include "core/game_event.hpp"

// The level is lost.
class EndGameEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "EndGameEvent"; }

    // The player left the level from the pause menu (to restart it or for
    // the chapter map): the level ends as on a loss, but no lose panel
    // follows.
    bool leftByPlayer = false;
};
