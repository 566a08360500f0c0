#pragma once

#include "core/game_event.hpp"

#include <memory>

// A booster was taken into the level: slot 1 the shield, slot 2 the bonus
// coin. One shared record, made on the first Trigger and reused.
class UseBoosterEvent final : public Zelmar::Core::GameEvent {
public:
    static constexpr int SHIELD_SLOT = 1;
    static constexpr int BONUS_COIN_SLOT = 2;

    // Fills the shared record with the slot and raises it.
    static void Trigger(int idSlot);
    // The shared record; nullptr before the first Trigger.
    static const UseBoosterEvent* Instance() { return instance.get(); }

    const char* TypeName() const override { return "UseBoosterEvent"; }
    void Describe(nlohmann::json& fields) const override;

    int idSlotBooster = 0;

private:
    static inline std::unique_ptr<UseBoosterEvent> instance;
};
