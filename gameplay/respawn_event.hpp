#pragma once

#include "core/game_event.hpp"

// The player is placed at the start point (level load and revive).
class RespawnEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "RespawnEvent"; }
};
