#pragma once

#include "core/game_event.hpp"

// The player lost the last heart and a revive is offered.
class ReviveEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "ReviveEvent"; }
    void Describe(nlohmann::json& fields) const override;

    // The boss's hit points at that moment; 0 on a level without a live boss.
    int bossHp = 0;
};
