#pragma once

#include "engine/input/signal.hpp"
#include "engine/object.hpp"
#include "engine/ui/i_drag_handler.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class RectTransform;

// A value between minValue and maxValue shown by a fill rectangle (and a
// handle), set in code or dragged when interactable. Changing the value
// (also by moving a limit past it) runs onValueChanged with the new value.
class Slider final : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    float value() const { return value_; }
    // Clamped to the limits (and rounded with wholeNumbers).
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue (0 when the limits are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    // The fill: stretched from the start to the value (or, for a Filled
    // image, its fill amount). The handle: anchored at the value.
    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);

    Signal<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool Reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    int Axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

} // namespace engine
