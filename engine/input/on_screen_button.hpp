#pragma once

#include "engine/input/on_screen_control.hpp"
#include "engine/ui/i_pointer_down_handler.hpp"
#include "engine/ui/i_pointer_up_handler.hpp"

namespace engine {

// Presses its control (1) while the pointer holds the element down and
// releases it (0) when the pointer lets go. The element needs a
// hit-testable graphic.
class OnScreenButton final : public OnScreenControl, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
