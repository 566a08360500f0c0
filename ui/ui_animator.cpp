/*
 * Starts, identifies and stops the move, rotate, scale and fade tweens of a UI rectangle. Each
 * motion derives an end state and an id from the record's animation type, writes a start state for
 * In and Out, then either jumps to the end or builds a tween and hands it to SetUp. No handle to a
 * running tween is kept: StopAnimations and StopLoops rebuild the id text, so both sides must
 * compose ids identically. The motions kill nothing themselves, so a caller must stop opposing
 * ones first. ResetTarget stands apart and returns the element to its start values with tweens
 * that carry no id.
 */
#include "ui/ui_animator.hpp"

#include "ui/anim.hpp"

#include "engine/tween/tween.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Zelmar::UI {

namespace {

// Ids are built on the stack: an element shows and hides many times, and
// the ids would otherwise allocate at every motion.
class TweenIdText final {
public:
    // The parts are joined in a fixed order, number, motion, animation, suffix, with no
    // separators. Changing the order breaks the match between the ids set by the motions and those
    // used to stop them.
    TweenIdText(int32_t instanceId, TweenIdType type, TweenIdAnimation animation, std::string_view suffix = {}) {
        // An int32_t needs at most 11 characters ("-2147483648"), so the 16 offered suffice and
        // the result's error code needs no test.
        auto result = std::to_chars(buffer_.data(), buffer_.data() + 16, instanceId);
        length_ = static_cast<std::size_t>(result.ptr - buffer_.data());
        Append(ToString(type));
        Append(ToString(animation));
        Append(suffix);
    }
    // The view points into this object's own buffer, so it must not be used after the TweenIdText
    // is gone.
    std::string_view view() const { return {buffer_.data(), length_}; }
    // Whether the whole id fitted; longer suffixes go through a string.
    bool complete() const { return complete_; }

private:
    // A part that does not fit in the 64 bytes is dropped whole, never cut, and complete_ turns
    // false. The text is then still readable but names a different id, so a caller with a long
    // suffix must test complete().
    void Append(std::string_view part) {
        if (part.empty()) {
            return;
        }
        if (length_ + part.size() > buffer_.size()) {
            complete_ = false;
            return;
        }
        std::memcpy(buffer_.data() + length_, part.data(), part.size());
        length_ += part.size();
    }
    std::array<char, 64> buffer_{};
    std::size_t length_ = 0;
    bool complete_ = true;
};

// Maps only to the In, Out and State tags; the Loop tag is used by StopLoops alone. A value
// outside the enumeration is treated as State.
TweenIdAnimation IdAnimationOf(AnimationType type) {
    switch (type) {
    case AnimationType::In: return TweenIdAnimation::In;
    case AnimationType::Out: return TweenIdAnimation::Out;
    case AnimationType::State: return TweenIdAnimation::State;
    }
    return TweenIdAnimation::State;
}

// The set-up every motion tween shares, in the order the motions rely on.
template <class Record>
void SetUp(engine::Tween tween, const Record& record, bool realTime, std::string_view id,
           const UIAnimator::Callback& onStart, const UIAnimator::Callback& onComplete) {
    tween.SetDelay(record.startDelay);
    tween.SetUpdate(realTime);
    tween.SetId(id);
    // Empty callbacks are not attached, because calling an empty std::function throws.
    if (onStart) {
        tween.OnStart(onStart);
    }
    if (onComplete) {
        tween.OnComplete(onComplete);
    }
    // The record carries both a curve and a named ease; easeType decides which one counts, and the
    // other is ignored.
    if (record.easeType == EaseType::AnimationCurve) {
        tween.SetEase(record.animationCurve);
    } else {
        tween.SetEase(record.ease);
    }
    // Play comes last so that delay, clock, id, callbacks and ease are all in place before the
    // tween begins.
    tween.Play();
}

// Brings an angle into the range from 0 up to but not including 360. fmod keeps the sign of its
// input, hence the correction: 370 gives 10, -90 stays -90 and becomes 270, 720 gives 0.
float NormalisedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // fmod of a value just below 0 can round up to 360.
    return a >= 360.0f ? 0.0f : a;
}

} // namespace

// Gives the id as an owning string without a suffix, for callers that keep it or extend it, as
// StopLoops does for long loop names.
std::string UIAnimator::GetTweenId(const engine::RectTransform& target, TweenIdType idType,
                                   TweenIdAnimation idAnimation) {
    return std::string(TweenIdText(target.GetInstanceID(), idType, idAnimation).view());
}

// In runs from the off-screen point to startPosition and Out runs the other way. State leaves the
// element where it is and heads for startPosition plus the custom position, so (10, 20, 0) with an
// offset of (5, 0, 0) ends at (15, 20, 0).
void UIAnimator::Move(engine::RectTransform& target, engine::Vector3 startPosition, const Anim& animation,
                      const Callback& onStart, const Callback& onComplete, bool instantAnimation, bool forced) {
    if (!animation.move.enabled && !forced) {
        return;
    }
    engine::Vector3 end;
    TweenIdAnimation idAnimation;
    switch (animation.animationType) {
    case AnimationType::In:
        // The start point is written at once, not when the tween plays, so during a start delay
        // the element already waits there instead of showing at its resting place.
        target.SetAnchoredPosition3D(GetTargetPosition(target, startPosition, animation));
        end = startPosition;
        idAnimation = TweenIdAnimation::In;
        break;
    case AnimationType::Out:
        target.SetAnchoredPosition3D(startPosition);
        end = GetTargetPosition(target, startPosition, animation);
        idAnimation = TweenIdAnimation::Out;
        break;
    default:
        end = startPosition + animation.move.customPosition;
        idAnimation = TweenIdAnimation::State;
        break;
    }
    if (instantAnimation) {
        target.SetAnchoredPosition3D(end);
        return;
    }
    // The getter and setter hold this pointer for the tween's whole life, so the rectangle must be
    // alive whenever they run.
    engine::RectTransform* rect = &target;
    engine::Tween tween = engine::Tweens::AnchorMove(
        rect, [rect] { return rect->anchoredPosition3D(); },
        [rect](engine::Vector3 v) { rect->SetAnchoredPosition3D(v); }, end, animation.move.duration);
    const TweenIdText id(target.GetInstanceID(), TweenIdType::Move, idAnimation);
    SetUp(tween, animation.move, true, id.view(), onStart, onComplete);
}

// Works out x and y distances from the centre and gives them a sign by direction. For a 1920x1080
// root canvas and a 200x100 target with pivot (0.5, 0.5), x is 960 + 100 = 1060 and y is 540 + 50
// = 590, so Left gives -1060 with the start's y and z. Left, Right, Top and Bottom keep the other
// start coordinate, while the Middle and Center variants set it to 0.
engine::Vector3 UIAnimator::GetTargetPosition(const engine::RectTransform& target, engine::Vector3 startPosition,
                                              const Anim& animation) {
    float canvasWidth = 0.0f;
    float canvasHeight = 0.0f;
    // The canvas is looked up on the target itself, and its root supplies the size, since a nested
    // canvas may be smaller than the screen area. Without either, the sizes stay 0 and the
    // distance shrinks to the pivot part alone, 100 in the example above.
    if (const engine::Canvas* canvas = target.GetComponent<engine::Canvas>()) {
        if (const engine::RectTransform* root = canvas->rootCanvas()->rectTransform()) {
            canvasWidth = root->width();
            canvasHeight = root->height();
        }
    }
    const engine::Vector2 pivot = target.pivot();
    const float x = canvasWidth / 2.0f + target.width() * pivot.x;
    const float y = canvasHeight / 2.0f + target.height() * pivot.y;
    const float sx = startPosition.x;
    const float sy = startPosition.y;
    const float sz = startPosition.z;
    switch (animation.move.moveDirection) {
    case MoveDirection::Left: return {-x, sy, sz};
    case MoveDirection::Right: return {x, sy, sz};
    case MoveDirection::Top: return {sx, y, sz};
    case MoveDirection::Bottom: return {sx, -y, sz};
    case MoveDirection::TopLeft: return {-x, y, sz};
    case MoveDirection::TopCenter: return {0.0f, y, sz};
    case MoveDirection::TopRight: return {x, y, sz};
    case MoveDirection::MiddleLeft: return {-x, 0.0f, sz};
    case MoveDirection::MiddleCenter: return {0.0f, 0.0f, sz};
    case MoveDirection::MiddleRight: return {x, 0.0f, sz};
    case MoveDirection::BottomLeft: return {-x, -y, sz};
    case MoveDirection::BottomCenter: return {0.0f, -y, sz};
    case MoveDirection::BottomRight: return {x, -y, sz};
    // The custom point replaces the whole position, z included. In a State move the same field is
    // an offset instead.
    case MoveDirection::CustomPosition: return animation.move.customPosition;
    }
    return engine::Vector3::zero();
}

// In turns from the record's rotation to startRotation and Out does the reverse. State first
// returns to startRotation, unlike Move and Scale, which leave the current value, so repeated
// State rotations do not add up.
void UIAnimator::Rotate(engine::RectTransform& target, engine::Vector3 startRotation, const Anim& animation,
                        const Callback& onStart, const Callback& onComplete, bool instantAnimation, bool forced) {
    if (!animation.rotate.enabled && !forced) {
        return;
    }
    engine::Vector3 end;
    TweenIdAnimation idAnimation;
    switch (animation.animationType) {
    case AnimationType::In:
        target.SetLocalEulerAngles(animation.rotate.rotation);
        end = startRotation;
        idAnimation = TweenIdAnimation::In;
        break;
    case AnimationType::Out:
        target.SetLocalEulerAngles(startRotation);
        end = animation.rotate.rotation;
        idAnimation = TweenIdAnimation::Out;
        break;
    default: {
        target.SetLocalEulerAngles(startRotation);
        const engine::Vector3 sum = startRotation + animation.rotate.rotation;
        // Each axis is wrapped separately: a start of 350 plus 20 makes 370 and ends at 10. Only
        // the State sum is wrapped; In and Out use their angles as given.
        end = {NormalisedAngle(sum.x), NormalisedAngle(sum.y), NormalisedAngle(sum.z)};
        idAnimation = TweenIdAnimation::State;
        break;
    }
    }
    if (instantAnimation) {
        target.SetLocalEulerAngles(end);
        return;
    }
    engine::Tween tween = engine::Tweens::LocalRotate(target, end, animation.rotate.duration, animation.rotate.rotateMode);
    const TweenIdText id(target.GetInstanceID(), TweenIdType::Rotate, idAnimation);
    SetUp(tween, animation.rotate, isTimeScaleIndependent, id.view(), onStart, onComplete);
}

// In grows or shrinks from the record's scale to startScale, and Out goes back to it. A State
// scale is added, not multiplied: (1, 1, 1) with (0.1, 0.1, 0) ends at (1.1, 1.1, 1).
void UIAnimator::Scale(engine::RectTransform& target, engine::Vector3 startScale, const Anim& animation,
                       const Callback& onStart, const Callback& onComplete, bool instantAnimation, bool forced) {
    if (!animation.scale.enabled && !forced) {
        return;
    }
    engine::Vector3 end;
    TweenIdAnimation idAnimation;
    switch (animation.animationType) {
    case AnimationType::In:
        target.SetLocalScale(animation.scale.scale);
        end = startScale;
        idAnimation = TweenIdAnimation::In;
        break;
    case AnimationType::Out:
        target.SetLocalScale(startScale);
        end = animation.scale.scale;
        idAnimation = TweenIdAnimation::Out;
        break;
    default:
        end = startScale + animation.scale.scale;
        idAnimation = TweenIdAnimation::State;
        break;
    }
    if (instantAnimation) {
        target.SetLocalScale(end);
        return;
    }
    engine::Tween tween = engine::Tweens::Scale(target, end, animation.scale.duration);
    const TweenIdText id(target.GetInstanceID(), TweenIdType::Scale, idAnimation);
    SetUp(tween, animation.scale, isTimeScaleIndependent, id.view(), onStart, onComplete);
}

// In always fades up from 0 and Out always down to 0; the record's alpha is read only for State,
// where it is the final opacity and not an offset. The enabled test comes first, so a disabled,
// unforced fade adds no component.
void UIAnimator::Fade(engine::RectTransform& target, float startAlpha, const Anim& animation,
                      const Callback& onStart, const Callback& onComplete, bool instantAnimation, bool forced) {
    if (!animation.fade.enabled && !forced) {
        return;
    }
    engine::CanvasGroup* group = target.GetComponent<engine::CanvasGroup>();
    if (!group) {
        group = &target.gameObject().AddComponent<engine::CanvasGroup>();
    }
    // State depends on this write for its starting opacity; In replaces it with 0 just below.
    group->SetAlpha(startAlpha);
    float end;
    TweenIdAnimation idAnimation;
    switch (animation.animationType) {
    case AnimationType::In:
        group->SetAlpha(0.0f);
        // Input is switched when the motion is requested, before any delay and also for an instant
        // fade. An element that is fading out therefore stops taking clicks at once, and one
        // fading in takes them while still transparent. State leaves both flags alone.
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
        end = startAlpha;
        idAnimation = TweenIdAnimation::In;
        break;
    case AnimationType::Out:
        group->SetAlpha(startAlpha);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        end = 0.0f;
        idAnimation = TweenIdAnimation::Out;
        break;
    default:
        end = animation.fade.alpha;
        idAnimation = TweenIdAnimation::State;
        break;
    }
    if (instantAnimation) {
        group->SetAlpha(end);
        return;
    }
    engine::Tween tween = engine::Tweens::Fade(
        group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, end,
        animation.fade.duration);
    const TweenIdText id(target.GetInstanceID(), TweenIdType::Fade, idAnimation);
    SetUp(tween, animation.fade, isTimeScaleIndependent, id.view(), onStart, onComplete);
}

// Rebuilds the four ids that the motions of this type would have set, such as "42FadeIn" for
// element 42, and kills each. Tweens of the other types carry other tags and keep running. A null
// target is ignored.
void UIAnimator::StopAnimations(engine::RectTransform* target, AnimationType aType) {
    if (!target) {
        return;
    }
    const TweenIdAnimation idAnimation = IdAnimationOf(aType);
    for (TweenIdType type : {TweenIdType::Move, TweenIdType::Rotate, TweenIdType::Scale, TweenIdType::Fade}) {
        // The temporary id lives until the end of this full expression, so its view is valid
        // throughout the call.
        engine::Tweens::Kill(TweenIdText(target->GetInstanceID(), type, idAnimation).view(), false);
    }
}

void UIAnimator::StopLoops(engine::RectTransform* target, std::string_view id) {
    if (!target) {
        return;
    }
    for (TweenIdType type : {TweenIdType::Move, TweenIdType::Rotate, TweenIdType::Scale, TweenIdType::Fade}) {
        const TweenIdText text(target->GetInstanceID(), type, TweenIdAnimation::Loop, id);
        if (text.complete()) {
            engine::Tweens::Kill(text.view(), false);
        } else {
            // A suffix too long for the stack buffer takes this allocating path, which must yield
            // the same sequence of parts as TweenIdText.
            engine::Tweens::Kill(GetTweenId(*target, type, TweenIdAnimation::Loop) + std::string(id), false);
        }
    }
}

// Running motions are not stopped here, so one that is still playing writes over the reset values
// on its next step. A null target is ignored.
void UIAnimator::ResetTarget(engine::RectTransform* target, engine::Vector3 startPosition,
                             engine::Vector3 startRotation, engine::Vector3 startScale, float startAlpha,
                             bool instantAnimation) {
    if (!target) {
        return;
    }
    // A group is only looked up, never added: without one there is no opacity to restore.
    engine::CanvasGroup* group = target->GetComponent<engine::CanvasGroup>();
    if (group) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    if (instantAnimation) {
        target->SetAnchoredPosition3D(startPosition);
        target->SetLocalEulerAngles(startRotation);
        target->SetLocalScale(startScale);
        if (group) {
            group->SetAlpha(startAlpha);
        }
        return;
    }
    engine::RectTransform* rect = target;
    // These four tweens skip SetUp and get no id, so StopAnimations and StopLoops cannot find
    // them, and no delay or callback applies.
    engine::Tweens::AnchorMove(
        rect, [rect] { return rect->anchoredPosition3D(); },
        [rect](engine::Vector3 v) { rect->SetAnchoredPosition3D(v); }, startPosition, DEFAULT_DURATION_RESET_TARGET)
        .SetUpdate(true);
    engine::Tweens::LocalRotate(*target, startRotation, DEFAULT_DURATION_RESET_TARGET).SetUpdate(isTimeScaleIndependent);
    engine::Tweens::Scale(*target, startScale, DEFAULT_DURATION_RESET_TARGET).SetUpdate(isTimeScaleIndependent);
    if (group) {
        engine::Tweens::Fade(
            group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, startAlpha,
            DEFAULT_DURATION_RESET_TARGET)
            .SetUpdate(isTimeScaleIndependent);
    }
}

} // namespace Zelmar::UI
