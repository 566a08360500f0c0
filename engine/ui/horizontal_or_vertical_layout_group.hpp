#pragma once

#include "engine/ui/layout_group.hpp"

namespace engine {

// Lays children out in a row or a column with `spacing` between them.
// With childControlWidth/Height a child's size along that axis comes from
// its layout sizes (LayoutUtility); without, its own size is kept. With
// childForceExpandWidth/Height the free space is shared out (to the
// children's sizes when controlled, else to the gaps around them).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v);
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v);
    bool childControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool v);
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool v);

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void CopyHorizontalOrVerticalTo(HorizontalOrVerticalLayoutGroup& target) const;

private:
    void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                       float& flexible) const;

    float spacing_ = 0.0f;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {false, false};
};

} // namespace engine
