/*
 * Keeps one clamped value and mirrors it in the anchors of the fill and handle rectangles. Code
 * and pointer input both end in Set, which clamps, stores, redraws and then notifies, in that
 * order. Dragging takes the reverse path of drawing: a screen point becomes a fraction of the
 * area, is flipped for reversed directions, and is scaled back to the limits.
 */
#include "engine/ui/slider.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"

#include <cmath>

namespace engine {

float Slider::ClampValue(float v) const {
    // NaN fails both comparisons below and would pass through unclamped; it would also never equal
    // value_, so Set would notify on each call.
    if (std::isnan(v)) {
        v = minValue_;
    }
    // Below the minimum gives the minimum, else above the maximum gives the
    // maximum, even when the limits are authored the wrong way round.
    if (v < minValue_) {
        v = minValue_;
    } else if (v > maxValue_) {
        v = maxValue_;
    }
    if (wholeNumbers_) {
        v = std::round(v);
    }
    return v;
}

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    // Compared after clamping, so pushing further past a limit does not notify again, and a
    // listener that sets the same value back does not recurse.
    if (nv == value_) {
        return;
    }
    value_ = nv;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(nv);
    }
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) {
        return;
    }
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value itself did not change, yet its fraction did: a value of 5
    // in 0 to 10 sits at 0.5, but at 0.25 once the maximum is 20. The other limit setter redraws
    // for the same reason.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) {
        return;
    }
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == wholeNumbers_) {
        return;
    }
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) {
        return 0.0f;
    }
    float t = (value_ - minValue_) / (maxValue_ - minValue_);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

void Slider::SetNormalizedValue(float t) {
    t = std::isnan(t) ? 0.0f : (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 amin = Vector2::zero();
        Vector2 amax = Vector2::one();
        Image* image = fill->gameObject().GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            // A Filled image shows the value by its fill amount, so its anchors keep the full 0 to
            // 1 range; shrinking them as well would apply the fraction twice.
            image->SetFillAmount(t);
        } else if (Reversed()) {
            (axis == 0 ? amin.x : amin.y) = 1.0f - t;
        } else {
            (axis == 0 ? amax.x : amax.y) = t;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 amin = Vector2::zero();
        Vector2 amax = Vector2::one();
        // Both anchors on the axis get the same number, so the handle sits at a point: a fraction
        // of 0.25 puts it at 0.75 when the direction is reversed.
        float at = Reversed() ? 1.0f - t : t;
        (axis == 0 ? amin.x : amin.y) = at;
        (axis == 0 ? amax.x : amax.y) = at;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The area the fill (or the handle) moves in, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect_.Get()) {
        area = ComponentCast<RectTransform>(h->parent());
    }
    if (!area) {
        if (RectTransform* f = fillRect_.Get()) {
            area = ComponentCast<RectTransform>(f->parent());
        }
    }
    if (!area) {
        area = ComponentCast<RectTransform>(&transform());
    }
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, nullptr,
                                                                           local)) {
        return;
    }
    const Rect r = area->rect();
    const int axis = Axis();
    float span = axis == 0 ? r.width : r.height;
    // An area with no extent has no fraction to offer and would be divided by below; the value
    // stays as it was.
    if (span <= 0.0f) {
        return;
    }
    // The local point is relative to the pivot, so the rectangle's near edge is subtracted first.
    // With r.x at -100 and a width of 200, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed.
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / span;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base class handles the pressed look and returns quietly when the control is off, so the
    // same condition is tested again here. The value jumps to the pressed point without waiting
    // for a drag.
    Selectable::OnPointerDown(eventData);
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

} // namespace engine
