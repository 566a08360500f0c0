#pragma once

#include "core/game_event.hpp"

// The level is lost.
class EndGameEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "EndGameEvent"; }
};
