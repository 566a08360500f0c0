/*
 * Writes the balance and the gain under their member names.
 */
#include "gameplay/add_coint_event.hpp"

#include <nlohmann/json.hpp>

void AddCointEvent::Describe(nlohmann::json& fields) const {
    fields["currentCoint"] = currentCoint;
    fields["bonusCoin"] = bonusCoin;
}
