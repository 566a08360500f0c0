/*
 * Writes the previewed skin into the event's JSON fields as text.
 */
#include "screens/skin_preview_changed_event.hpp"

#include <nlohmann/json.hpp>

#include <string>

void SkinPreviewChangedEvent::Describe(nlohmann::json& fields) const {
    fields["skinIndex"] = std::string(ToString(skinIndex));
}
