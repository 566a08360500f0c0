/*
 * Keeps an element's rectangle and local position in step with its anchors, pivot and size.
 * Setters store their values and lead to ApplyLayout, which derives both from the parent's
 * rectangle and passes a changed rectangle on to child rect transforms. Moves made through the
 * base Transform arrive in OnChanged, which works the other way and derives the anchored position.
 * The applying_ flag and appliedLocal_ tell the two directions apart.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/scene_object.hpp"

#include <algorithm>

namespace engine {

// Matches the default fields without a parent rectangle: size 100 and pivot 0.5 put the lower left
// corner at -50.
RectTransform::RectTransform() : rect_(-50.0f, -50.0f, 100.0f, 100.0f) { MarkKind(KIND); }

Rect RectTransform::ParentRect() const {
    if (const auto* p = ComponentCast<const RectTransform>(parent())) {
        return p->rect_;
    }
    // Without a rectangle to measure against, the anchors have no effect and the size is sizeDelta
    // alone.
    return {};
}

// For a parent spanning x from -100 to 100, anchors 0 and 0.5 lie at -100 and 0, and a pivot of
// 0.5 gives -50.
Vector2 RectTransform::AnchorReference(const Rect& p) const {
    Vector2 a0 = p.min() + Vector2::Scale(anchorMin_, p.size());
    Vector2 a1 = p.min() + Vector2::Scale(anchorMax_, p.size());
    return a0 + Vector2::Scale(a1 - a0, pivot_);
}

void RectTransform::ApplyLayout() {
    const Rect p = ParentRect();
    Vector2 a0 = p.min() + Vector2::Scale(anchorMin_, p.size());
    Vector2 a1 = p.min() + Vector2::Scale(anchorMax_, p.size());
    // A parent width of 200, anchors 0 and 1 and a sizeDelta of -20 give 180, a margin of 20 in
    // total.
    Vector2 size = (a1 - a0) + sizeDelta_;
    Vector2 pos = AnchorReference(p) + anchoredPosition_;
    Rect newRect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    const bool rectChanged = !(newRect == rect_);
    rect_ = newRect;
    Vector3 local = localPosition();
    if (local.x != pos.x || local.y != pos.y) {
        // SetLocalPosition can lead back into OnChanged, which without this flag would take the
        // write for an outside move and recompute anchoredPosition_.
        applying_ = true;
        SetLocalPosition({pos.x, pos.y, local.z});
        applying_ = false;
    }
    appliedLocal_ = pos;
    // Children depend on this rectangle and not on where it sits, so a pure move stops here.
    if (!rectChanged) {
        return;
    }
    Transform::OnChanged(); // renderers look at the version for size changes too
    for (int i = 0; i < childCount(); ++i) {
        if (auto* child = ComponentCast<RectTransform>(GetChild(i)); child && child->IsAlive()) {
            child->ApplyLayout();
        }
    }
}

// Compares the local position with the last one applied: a difference in x or y means an outside
// move, which leaves the rectangle's size alone and needs no new layout.
void RectTransform::OnChanged() {
    Transform::OnChanged();
    if (applying_) {
        return;
    }
    Vector3 local = localPosition();
    if (local.x != appliedLocal_.x || local.y != appliedLocal_.y) {
        // Moved through the Transform: the anchored position follows.
        anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference(ParentRect());
        appliedLocal_ = {local.x, local.y};
        return;
    }
    // Rotated, scaled or re-parented: settle in the (maybe new) parent.
    ApplyLayout();
}

void RectTransform::ForceUpdateRectTransforms() {
    ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) {
        return;
    }
    anchorMin_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) {
        return;
    }
    anchorMax_ = v;
    ApplyLayout();
}

// Stores both anchors before the single layout, so children never see one new anchor paired with
// an old one.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) {
        return;
    }
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) {
        return;
    }
    pivot_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == anchoredPosition_) {
        return;
    }
    anchoredPosition_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Vector3 local = localPosition();
    if (local.z != v.z) {
        applying_ = true;
        SetLocalPosition({local.x, local.y, v.z});
        applying_ = false;
    }
    // There is no early return for equal values: CopyLocalValuesFrom writes fields directly and
    // relies on this call to apply them.
    anchoredPosition_ = {v.x, v.y};
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) {
        return;
    }
    sizeDelta_ = v;
    ApplyLayout();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower left corner while offsetMax stays put. From size 100, position 0 and pivot 0.5,
// raising the minimum from -50 to -30 gives size 80 and position 10, and the maximum is still 10 +
// 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    ApplyLayout();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& out) const {
    out[0] = {rect_.xMin(), rect_.yMin(), 0.0f};
    out[1] = {rect_.xMin(), rect_.yMax(), 0.0f};
    out[2] = {rect_.xMax(), rect_.yMax(), 0.0f};
    out[3] = {rect_.xMax(), rect_.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& out) const {
    GetLocalCorners(out);
    for (auto& c : out) {
        c = TransformPoint(c);
    }
}

Rect RectTransform::ScreenRect() const {
    std::array<Vector3, 4> c;
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect p = ParentRect();
    float parentSize = i == 0 ? p.width : p.height;
    float anchorSpan = i == 0 ? (anchorMax_.x - anchorMin_.x) : (anchorMax_.y - anchorMin_.y);
    Vector2 sd = sizeDelta_;
    (i == 0 ? sd.x : sd.y) = size - parentSize * anchorSpan;
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
    if (horizontal) {
        amin.x = amax.x = anchor;
        sd.x = size;
        // From the right edge, inset 10, size 40 and pivot 0.5 place the pivot at -10 - 20 = -30.
        ap.x = fromEnd ? -inset - size * (1.0f - pivot_.x) : inset + size * pivot_.x;
    } else {
        amin.y = amax.y = anchor;
        sd.y = size;
        ap.y = fromEnd ? -inset - size * (1.0f - pivot_.y) : inset + size * pivot_.y;
    }
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    ApplyLayout();
}

SceneObject* RectTransform::NewObjectLikeThis(std::string name, Transform* parent) const {
    return SceneObject::CreateWith<RectTransform>(std::move(name), parent);
}

// Copies the anchored position rather than the local one, so the copy settles in its own parent's
// rectangle. A source that is a plain Transform has no anchors and goes to the base version.
void RectTransform::CopyLocalValuesFrom(const Transform& source) {
    const auto* src = ComponentCast<const RectTransform>(&source);
    if (!src) {
        Transform::CopyLocalValuesFrom(source);
        return;
    }
    SetLocalRotation(src->localRotation());
    SetLocalScale(src->localScale());
    anchorMin_ = src->anchorMin_;
    anchorMax_ = src->anchorMax_;
    pivot_ = src->pivot_;
    sizeDelta_ = src->sizeDelta_;
    SetAnchoredPosition3D(src->anchoredPosition3D());
}

} // namespace engine
