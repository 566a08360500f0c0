#pragma once

#include "engine/ui/horizontal_or_vertical_layout_group.hpp"

namespace engine {

// Lays its children out in a column, top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
protected:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
