/*
 * Turns presses and releases into control values through the base class, which drops them while
 * its path is unresolved or names a 2D control.
 */
#include "engine/input/on_screen_button.hpp"

#include "engine/scene_object.hpp"

namespace engine {

void OnScreenButton::OnPointerDown(PointerEventData&) {
    SendValueToControl(1.0f);
}

void OnScreenButton::OnPointerUp(PointerEventData&) {
    SendValueToControl(0.0f);
}

Component* OnScreenButton::CloneInto(SceneObject& target) const {
    auto& b = target.AddComponent<OnScreenButton>();
    CopyControlTo(b);
    return &b;
}

} // namespace engine
