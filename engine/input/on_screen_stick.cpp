/*
 * Moves the knob with the pointer and sends its offset from rest as the control's value. Presses
 * and drags share MoveTo, which needs the rest position that Start records; the release puts the
 * knob back there and sends zero.
 */
#include "engine/input/on_screen_stick.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace engine {

void OnScreenStick::Start() {
    if (auto* rt = ComponentCast<RectTransform>(&transform())) {
        startPosition_ = rt->anchoredPosition();
        restKnown_ = true;
    }
}

void OnScreenStick::MoveTo(const PointerEventData& eventData) {
    auto* rt = ComponentCast<RectTransform>(&transform());
    if (!rt) {
        return;
    }
    // The rest must be recorded before the knob first moves, or a displaced position would become
    // the centre.
    if (!restKnown_) {
        Start();
    }
    // The pointer in the parent's space, relative to the knob's rest.
    Vector2 pointer;
    auto* parentRect = ComponentCast<RectTransform>(rt->parent());
    if (parentRect) {
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*parentRect, eventData.position,
                                                                      nullptr, pointer)) {
            return;
        }
    } else {
        pointer = eventData.position;
    }
    // Where the knob's pivot rests, in the parent's space.
    Vector2 restLocal = rt->localPosition().xy() - (rt->anchoredPosition() - startPosition_);
    // Taking off the knob's present offset keeps the rest fixed during a drag: local x 130,
    // anchored x 30 and start x 0 give a rest of 100.
    Vector2 delta = pointer - restLocal;
    const float range = movementRange > 0.0f ? movementRange : 1.0f;
    // With a range of 50, a delta of (60, 80) has length 100 and becomes (30, 40), which sends
    // (0.6, 0.8).
    if (delta.Magnitude() > range) {
        delta = delta.Normalized() * range;
    }
    rt->SetAnchoredPosition(startPosition_ + delta);
    SendValueToControl(delta / range);
}

void OnScreenStick::OnPointerDown(PointerEventData& eventData) {
    MoveTo(eventData);
}

void OnScreenStick::OnDrag(PointerEventData& eventData) {
    MoveTo(eventData);
}

void OnScreenStick::OnPointerUp(PointerEventData&) {
    if (auto* rt = ComponentCast<RectTransform>(&transform()); rt && restKnown_) {
        rt->SetAnchoredPosition(startPosition_);
    }
    SendValueToControl(Vector2::zero());
}

Component* OnScreenStick::CloneInto(SceneObject& target) const {
    auto& s = target.AddComponent<OnScreenStick>();
    CopyControlTo(s);
    s.movementRange = movementRange;
    return &s;
}

} // namespace engine
