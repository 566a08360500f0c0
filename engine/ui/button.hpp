#pragma once

#include "engine/input/signal.hpp"
#include "engine/ui/i_pointer_click_handler.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

// A pressable button: onClick runs when a press and release happen over it
// while it is interactable. Needs a hit-testable graphic on it or below it.
class Button final : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Runs onClick as a click would (nothing when not interactable).
    void Press();
};

} // namespace engine
