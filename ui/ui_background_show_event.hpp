#pragma once

#include "core/game_event.hpp"
#include "engine/object.hpp"

namespace Zelmar::UI {

class UIElement;

// Asks for a background behind an element. Part of the framework's kit;
// the game raises and hears none.
class UIBackgroundShowEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "UIBackgroundShowEvent"; }
    // The element by its object's name (null once it is gone).
    void Describe(nlohmann::json& fields) const override;

    engine::Ref<UIElement> uiElement;
    bool instantAction = false;
};

} // namespace Zelmar::UI
