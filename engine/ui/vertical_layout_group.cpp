/*
 * Gives the shared layout code its direction: axis 0 is the width, axis 1 the height, and true
 * means the children stack vertically.
 */
#include "engine/ui/vertical_layout_group.hpp"

#include "engine/scene_object.hpp"

namespace engine {

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base step runs in this pass alone; the vertical one goes straight to its axis.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

Component* VerticalLayoutGroup::CloneInto(SceneObject& target) const {
    auto& g = target.AddComponent<VerticalLayoutGroup>();
    CopyHorizontalOrVerticalTo(g);
    return &g;
}

} // namespace engine
