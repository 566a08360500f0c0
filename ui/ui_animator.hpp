#pragma once

#include "ui/animation_types.hpp"
#include "ui/motion_defaults.hpp"

#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class RectTransform;
}

namespace Zelmar::UI {

class Anim;

// Turns one animation record into running tweens on an element's rectangle.
// Stateless: the tweens belong to the tweening library and are found again
// through their ids (instance number + motion + animation, "42FadeIn"), so
// one motion of one element can be stopped without touching any other tween.
// UI motions run on real time, so they keep their speed while the game's
// time scale is slowed.
class UIAnimator final {
public:
    using EaseType = UI::EaseType;
    using TweenIdType = UI::TweenIdType;
    using TweenIdAnimation = UI::TweenIdAnimation;
    using Callback = std::function<void()>;

    static constexpr float DEFAULT_DURATION = MotionDefaults::DURATION;
    static constexpr float DEFAULT_START_DELAY = MotionDefaults::START_DELAY;
    static constexpr engine::Ease DEFAULT_EASE = MotionDefaults::EASE;
    static constexpr int DEFAULT_LOOPS = MotionDefaults::LOOPS;
    static constexpr float DEFAULT_DURATION_ONCOMPLETE = 0.1f;
    static constexpr float DEFAULT_DURATION_INIT_LOOP = 0.2f;
    static constexpr float DEFAULT_DURATION_RESET_TARGET = 0.1f;

    // Rotate, scale and fade tweens run on real time while this is set (the
    // game never clears it); move tweens always do.
    static inline bool isTimeScaleIndependent = true;

    static std::string GetTweenId(const engine::RectTransform& target, TweenIdType idType,
                                  TweenIdAnimation idAnimation);

    // The four motions. Each does nothing when its record is disabled and
    // `forced` is false. An instant motion jumps to its end state and runs
    // neither callback; otherwise onStart runs when the tween first plays
    // (after its delay) and onComplete when it ends. Either may be empty.
    static void Move(engine::RectTransform& target, engine::Vector3 startPosition, const Anim& animation,
                     const Callback& onStart = {}, const Callback& onComplete = {}, bool instantAnimation = false,
                     bool forced = false);
    // The point just beyond the screen edge an In move starts from and an
    // Out move ends at, for the target's size and pivot.
    static engine::Vector3 GetTargetPosition(const engine::RectTransform& target, engine::Vector3 startPosition,
                                             const Anim& animation);
    static void Rotate(engine::RectTransform& target, engine::Vector3 startRotation, const Anim& animation,
                       const Callback& onStart = {}, const Callback& onComplete = {}, bool instantAnimation = false,
                       bool forced = false);
    static void Scale(engine::RectTransform& target, engine::Vector3 startScale, const Anim& animation,
                      const Callback& onStart = {}, const Callback& onComplete = {}, bool instantAnimation = false,
                      bool forced = false);
    // Adds a group-opacity component to the target when it has none.
    static void Fade(engine::RectTransform& target, float startAlpha, const Anim& animation,
                     const Callback& onStart = {}, const Callback& onComplete = {}, bool instantAnimation = false,
                     bool forced = false);

    // Kills, without completing, the four motions of one animation type: the
    // element stays where they had brought it and no callback runs.
    static void StopAnimations(engine::RectTransform* target, AnimationType aType);
    // Kills the four loop tweens whose ids end in `id`.
    static void StopLoops(engine::RectTransform* target, std::string_view id);
    // Puts the element back to its start values (and makes its group
    // interactable again). Animated, it tweens there over
    // DEFAULT_DURATION_RESET_TARGET of real time.
    static void ResetTarget(engine::RectTransform* target, engine::Vector3 startPosition,
                            engine::Vector3 startRotation, engine::Vector3 startScale, float startAlpha,
                            bool instantAnimation = true);
};

} // namespace Zelmar::UI
