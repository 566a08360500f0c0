#pragma once

#include "core/game_event.hpp"
#include "engine/object.hpp"

namespace Zelmar::UI {

class UIElement;

// Asks for the background behind an element to go. Part of the framework's kit;
// the game raises and hears none.
class UIBackgroundHideEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "UIBackgroundHideEvent"; }
    // The element by its object's name (null once it is gone).
    void Describe(nlohmann::json& fields) const override;

    engine::Ref<UIElement> uiElement;
    bool instantAction = false;
};

} // namespace Zelmar::UI
