#pragma once

#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/transform.hpp"
#include "engine/ui/rect.hpp"

#include <array>

namespace engine {

// The layout transform of a UI element: a rectangle placed inside the
// parent's rectangle. Create its object with SceneObject::CreateWith<RectTransform>.
//
// The anchors (fractions of the parent's rectangle, min and max) give the
// anchor rectangle; the element's size is the anchor rectangle's size plus
// sizeDelta; anchoredPosition is where the pivot sits relative to the point
// of the anchor rectangle at the pivot's fraction. The local position of
// the Transform follows (z is the local position's z), and follows the
// parent when the parent's rectangle changes. Setting the local or world
// position directly moves the anchored position with it.
//
// Under an overlay canvas, world space is screen pixels (origin lower left).
class RectTransform final : public Transform {
public:
    static constexpr ComponentKind KIND = ComponentKind::RectTransform;
    using KindClass = RectTransform;
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform();

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const {
        return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
    }
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // The corners relative to the anchor corners (for stretched elements).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space (its origin is the pivot).
    Rect rect() const { return rect_; }
    float width() const { return rect_.width; }
    float height() const { return rect_.height; }
    // Lower left, upper left, upper right, lower right.
    void GetLocalCorners(std::array<Vector3, 4>& out) const;
    void GetWorldCorners(std::array<Vector3, 4>& out) const;
    // The bounds of the world corners' x and y: screen pixels under an
    // overlay canvas.
    Rect ScreenRect() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one parent edge, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Re-places the element in its parent's rectangle (done automatically on
    // every change; exposed for parents that are not rect transforms).
    void ForceUpdateRectTransforms();

protected:
    void OnChanged() override;
    SceneObject* NewObjectLikeThis(std::string name, Transform* parent) const override;
    void CopyLocalValuesFrom(const Transform& source) override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    void ApplyLayout();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Rect rect_;
    Vector2 appliedLocal_;
    bool applying_ = false;
};

} // namespace engine
