/*
 * Writes the tapped skin into the event's fields as text, not as a number.
 */
#include "screens/imposter_item_click_event.hpp"

#include <nlohmann/json.hpp>

#include <string>

void ImposterItemClickEvent::Describe(nlohmann::json& fields) const {
    fields["skinIndex"] = std::string(ToString(skinIndex));
}
