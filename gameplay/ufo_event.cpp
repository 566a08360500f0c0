/*
 * Describes the event by its position alone, as an x, y, z array.
 */
#include "gameplay/ufo_event.hpp"

#include <nlohmann/json.hpp>

void UfoEvent::Describe(nlohmann::json& fields) const {
    fields["ufoPos"] = {ufoPos.x, ufoPos.y, ufoPos.z};
}
