/*
 * Copies a layout element onto another object: CloneInto adds a fresh component, then carries over
 * the ignore flag, the size overrides and the enabled state.
 */
#include "engine/ui/layout_element.hpp"

#include "engine/scene_object.hpp"

namespace engine {

Component* LayoutElement::CloneInto(SceneObject& target) const {
    auto& e = target.AddComponent<LayoutElement>();
    e.ignoreLayout = ignoreLayout;
    e.minWidth = minWidth;
    e.minHeight = minHeight;
    e.preferredWidth = preferredWidth;
    e.preferredHeight = preferredHeight;
    e.flexibleWidth = flexibleWidth;
    e.flexibleHeight = flexibleHeight;
    e.SetEnabled(enabled());
    return &e;
}

} // namespace engine
