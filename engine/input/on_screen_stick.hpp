#pragma once

#include "engine/input/on_screen_control.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/i_drag_handler.hpp"
#include "engine/ui/i_pointer_down_handler.hpp"
#include "engine/ui/i_pointer_up_handler.hpp"

namespace engine {

// A thumb stick: while pressed, the element (the knob) follows the pointer
// within `movementRange` canvas units of where it rests, and its control
// (a 2D control such as "<Gamepad>/leftStick", or one axis) gets the
// offset divided by the range (length up to 1). Released, the knob returns
// and the control reads zero. The element needs a RectTransform and a
// hit-testable graphic.
class OnScreenStick final : public OnScreenControl,
                            public IPointerDownHandler,
                            public IDragHandler,
                            public IPointerUpHandler {
public:
    float movementRange = 50.0f;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Start() override;
    Component* CloneInto(SceneObject& target) const override;

private:
    void MoveTo(const PointerEventData& eventData);

    Vector2 startPosition_;
    bool restKnown_ = false;
};

} // namespace engine
