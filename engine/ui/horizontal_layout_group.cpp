/*
 * Runs the shared row-or-column layout with isVertical false on both axes, so children follow one
 * another across the width (axis 0) while each is fitted separately into the height (axis 1).
 */
#include "engine/ui/horizontal_layout_group.hpp"

#include "engine/scene_object.hpp"

namespace engine {

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

Component* HorizontalLayoutGroup::CloneInto(SceneObject& target) const {
    auto& g = target.AddComponent<HorizontalLayoutGroup>();
    CopyHorizontalOrVerticalTo(g);
    return &g;
}

} // namespace engine
