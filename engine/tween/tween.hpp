#pragma once

#include "engine/tween/ease.hpp"
#include "engine/tween/tween_types.hpp"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class AnimationCurve;
class Object;
class TweenSystem;

// A handle to a running tween, made by the Tweens functions. Tweens live in a
// pool: once a tween is killed (or completes, with auto-kill on) its handle
// goes stale and every call on it is ignored, so a handle may be kept after
// the tween is gone and a default-constructed handle is always safe.
//
// The setters return the handle so they chain:
//   Tweens::Move(transform(), target, 1.0f).SetEase(Ease::InOutQuint).OnComplete([this] { Arrive(); });
// Settings that shape the start (delay, relative, From) only act before the
// tween has started, i.e. before its first step after its delay.
class Tween {
public:
    Tween() = default;

    Tween SetEase(Ease ease);
    // `overshoot`: how far back eases swing past the ends (elastic: amplitude;
    // flash: number of flashes). `period`: elastic period, flash weakening.
    Tween SetEase(Ease ease, float overshoot, float period = 0.0f);
    // An authored curve mapping normalised time 0..1 to progress.
    Tween SetEase(const AnimationCurve& curve);
    Tween SetEase(std::function<float(float)> ease);
    Tween SetDelay(float seconds);
    // Ids let Tweens::Kill and friends find the tween; a tween may carry one
    // string id and one integer id.
    Tween SetId(std::string_view id);
    Tween SetId(int id);
    // The object KillTarget matches; once it is destroyed the tween dies
    // quietly (no further callback). Transform tweens target their transform.
    Tween SetTarget(Object* target);
    // true: advance on real time, unaffected by the time scale.
    Tween SetUpdate(bool ignoreTimeScale);
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true);
    // loops: number of plays, -1 for endless.
    Tween SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // With auto-kill off a completed tween stays (paused at its end) until killed.
    Tween SetAutoKill(bool autoKill);
    // Values are rounded to whole numbers.
    Tween SetSnapping(bool snapping);
    // Plays from the given value to the current one instead; the target jumps
    // to the given value at once (relative: current + given).
    Tween From(bool relative = false);

    // Once, when the tween first plays after its delay.
    Tween OnStart(std::function<void()> callback);
    // Every step, after the value was written.
    Tween OnUpdate(std::function<void()> callback);
    // Each time one loop ends.
    Tween OnStepComplete(std::function<void()> callback);
    // When the last loop ends (or on Complete()). Never after a Kill().
    Tween OnComplete(std::function<void()> callback);
    // When the tween is killed, by Kill() or by auto-kill after completing.
    Tween OnKill(std::function<void()> callback);

    // Stops the tween for good. complete = true first jumps to the end and
    // fires the completion callback.
    void Kill(bool complete = false);
    // Jumps to the end (of the current loop, for endless tweens) and completes.
    void Complete();
    void Pause();
    void Play();
    // From the start again (with its delay when includeDelay), playing.
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind();

    // False once the tween has been killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Length of one loop, or of all loops (infinity for endless); without the delay.
    float Duration(bool includeLoops = true) const;
    // Time played since the start, after the delay.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    float Delay() const;

    bool operator==(const Tween& other) const = default;

protected:
    friend class TweenSystem;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0; // 0 never names a tween
};

} // namespace engine
