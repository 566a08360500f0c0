/*
 * Raises one reused record, so a listener that keeps a pointer to it sees the slot of the latest
 * Trigger.
 */
#include "gameplay/use_booster_event.hpp"

#include "core/event_manager.hpp"

#include <nlohmann/json.hpp>

void UseBoosterEvent::Trigger(int idSlot) {
    if (!instance) {
        instance = std::make_unique<UseBoosterEvent>();
    }
    instance->idSlotBooster = idSlot;
    Zelmar::Core::EventManager::Instance().Raise(*instance);
}

void UseBoosterEvent::Describe(nlohmann::json& fields) const {
    fields["idSlotBooster"] = idSlotBooster;
}
