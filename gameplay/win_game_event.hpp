#pragma once

#include "core/game_event.hpp"

#include "engine/math/vector3.hpp"

// The level is won.
class WinGameEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "WinGameEvent"; }
    void Describe(nlohmann::json& fields) const override;

    // The player's world position at the moment of the win.
    engine::Vector3 playerPosition;
};
