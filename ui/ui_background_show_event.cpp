/*
 * Fills the event's JSON fields; the element reference is read once, and a vanished element gives
 * an explicit null, not a missing key.
 */
#include "ui/ui_background_show_event.hpp"

#include "ui/ui_element.hpp"

#include "engine/scene_object.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::UI {

void UIBackgroundShowEvent::Describe(nlohmann::json& fields) const {
    const UIElement* element = uiElement.Get();
    fields["uiElement"] = element != nullptr ? nlohmann::json(element->gameObject().name) : nlohmann::json();
    fields["instantAction"] = instantAction;
}

} // namespace Zelmar::UI
