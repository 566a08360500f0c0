#pragma once

#include "engine/behaviour.hpp"
#include "engine/ui/rect_offset.hpp"
#include "engine/ui/text_anchor.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class RectTransform;

// Base of the layout groups: they place (and may size) their direct
// children that are active RectTransforms not marked ignoreLayout, inside
// their own rectangle less the padding. A laid-out child is anchored to the
// group's upper left corner.
//
// A group lays out when it is enabled, on Rebuild(), and before each frame
// is drawn (Canvas::ForceUpdateCanvases) when something it depends on has
// changed: its own size, its settings, or its children (which are active,
// their order, their sizes). Moving a child by hand (a tween) does not
// count as a change, so it is not snapped back until the layout changes.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // Lays out the children now.
    void Rebuild();
    // Lays out at the next Canvas::ForceUpdateCanvases.
    void SetLayoutDirty() { dirty_ = true; }

    // The sizes this group asks of its own parent layout, valid after
    // CalculateLayoutInput(axis).
    void CalculateLayoutInput(int axis);
    float minSize(int axis) const { return min_[Index(axis)]; }
    float preferredSize(int axis) const { return preferred_[Index(axis)]; }
    float flexibleSize(int axis) const { return flexible_[Index(axis)]; }

    // Every enabled group whose layout needs it, parents before children.
    static void RebuildDirtyGroups();

protected:
    LayoutGroup() = default;
    void OnEnable() override;
    void OnDisable() override;

    // Two passes per axis: sizes up the tree (children first), then
    // placement down (parents first).
    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    const std::vector<RectTransform*>& rectChildren() const { return children_; }
    RectTransform* rectTransform() const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
    void CopyLayoutGroupTo(LayoutGroup& target) const;

private:
    static size_t Index(int axis) { return axis == 0 ? 0 : 1; }
    void CollectChildren();
    uint64_t Signature() const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> children_;
    std::array<float, 2> min_{};
    std::array<float, 2> preferred_{};
    std::array<float, 2> flexible_{};
    bool dirty_ = true;
    uint64_t signature_ = 0;
};

} // namespace engine
