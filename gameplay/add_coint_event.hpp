#pragma once

#include "core/game_event.hpp"

// Raised on every coin gain, one new record per raise.
class AddCointEvent final : public Zelmar::Core::GameEvent {
public:
    AddCointEvent(int currentCointValue, int bonusCoinValue)
        : currentCoint(currentCointValue), bonusCoin(bonusCoinValue) {}

    void Describe(nlohmann::json& fields) const override;

    int currentCoint; // the balance after the gain
    int bonusCoin;    // the amount added
};
