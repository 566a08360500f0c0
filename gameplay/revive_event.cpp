/*
 * Adds the boss's hit points to the event's JSON fields.
 */
#include "gameplay/revive_event.hpp"

#include <nlohmann/json.hpp>

void ReviveEvent::Describe(nlohmann::json& fields) const {
    fields["bossHp"] = bossHp;
}
