/*
 * Configures, controls and queries tweens through lightweight handles. The state lives in a
 * TweenCore owned by the TweenSystem, and a handle is resolved anew in each call, so one whose
 * tween is gone does nothing when set and reports neutral values when queried. Plain settings are
 * written straight into the core, while delay, from, kill, complete, restart and rewind are passed
 * to the system. Setters return a copy of the handle for chaining.
 */
#include "engine/tween/tween.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/log.hpp"
#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

using detail::TweenCore;

namespace {
// Returns null once the handle no longer refers to a tween, so each caller must test the result.
// The pointer is used within the call and not stored.
TweenCore* Live(const Tween& t) {
    return TweenSystem::Instance().Resolve(t);
}
} // namespace

Tween Tween::SetEase(Ease ease) {
    return SetEase(ease, Easing::DEFAULT_OVERSHOOT, Easing::DEFAULT_PERIOD);
}

// An ease comes from one source at a time: a formula, a curve or a function. Each overload clears
// the other two, so the last call wins.
Tween Tween::SetEase(Ease ease, float overshoot, float period) {
    if (TweenCore* c = Live(*this)) {
        c->ease = ease;
        c->overshoot = overshoot;
        c->period = period;
        c->useCurve = false;
        c->easeFunction = nullptr;
    }
    return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) {
    if (TweenCore* c = Live(*this)) {
        c->ease = Ease::INTERNAL_Custom;
        c->curve.AssignFrom(curve);
        c->useCurve = true;
        c->easeFunction = nullptr;
    }
    return *this;
}

// INTERNAL_Custom marks that the progress comes from the function; Easing::Evaluate alone would
// treat that value as OutQuad.
Tween Tween::SetEase(std::function<float(float)> ease) {
    if (TweenCore* c = Live(*this)) {
        c->ease = Ease::INTERNAL_Custom;
        c->useCurve = false;
        c->easeFunction = std::move(ease);
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    TweenSystem::Instance().SetDelay(*this, seconds);
    return *this;
}

// The text and integer ids are separate fields with their own flags, so a tween can carry both.
// The flags also tell an id of 0 or an empty text from no id at all.
Tween Tween::SetId(std::string_view id) {
    if (TweenCore* c = Live(*this)) {
        c->stringId.assign(id.data(), id.size());
        c->hasStringId = true;
    }
    return *this;
}

Tween Tween::SetId(int id) {
    if (TweenCore* c = Live(*this)) {
        c->intId = id;
        c->hasIntId = true;
    }
    return *this;
}

// A null target clears hasTarget, which leaves the tween without a target.
Tween Tween::SetTarget(Object* target) {
    if (TweenCore* c = Live(*this)) {
        c->target = target;
        c->hasTarget = target != nullptr;
    }
    return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) {
    if (TweenCore* c = Live(*this)) {
        c->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

// Ignored once the tween has started or has been turned into a from-tween, whose relative mode is
// chosen in From.
Tween Tween::SetRelative(bool relative) {
    if (TweenCore* c = Live(*this); c && !c->started && !c->isFrom) {
        c->relative = relative;
    }
    return *this;
}

// Any negative count is stored as -1, meaning endless, and 0 is raised to 1. A tween inside a
// sequence keeps its loops, since the sequence has already reserved the time they take; the call
// then only logs a warning.
Tween Tween::SetLoops(int loops, LoopType loopType) {
    if (TweenCore* c = Live(*this)) {
        if (c->parent >= 0) {
            Log::Warning("Tween: the loops of a tween inside a sequence are fixed when it is added");
            return *this;
        }
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = loopType;
    }
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Live(*this)) {
        c->autoKill = autoKill;
    }
    return *this;
}

Tween Tween::SetSnapping(bool snapping) {
    if (TweenCore* c = Live(*this)) {
        c->snapping = snapping;
    }
    return *this;
}

Tween Tween::From(bool relative) {
    TweenSystem::Instance().MakeFrom(*this, relative);
    return *this;
}

// Each event has a single slot, so setting a callback again replaces the earlier one. The same
// holds for the other callback setters.
Tween Tween::OnStart(std::function<void()> callback) {
    if (TweenCore* c = Live(*this)) {
        c->onStart = std::move(callback);
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Live(*this)) {
        c->onUpdate = std::move(callback);
    }
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenCore* c = Live(*this)) {
        c->onStepComplete = std::move(callback);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Live(*this)) {
        c->onComplete = std::move(callback);
    }
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* c = Live(*this)) {
        c->onKill = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    TweenSystem::Instance().Kill(*this, complete);
}
void Tween::Complete() {
    TweenSystem::Instance().Complete(*this);
}

void Tween::Pause() {
    if (TweenCore* c = Live(*this)) {
        c->playing = false;
    }
}

// A completed tween is not resumed by this; Restart goes through the system instead.
void Tween::Play() {
    if (TweenCore* c = Live(*this); c && !c->complete) {
        c->playing = true;
    }
}

void Tween::Restart(bool includeDelay) {
    TweenSystem::Instance().Restart(*this, includeDelay);
}
void Tween::Rewind() {
    TweenSystem::Instance().Rewind(*this);
}

bool Tween::IsActive() const {
    return Live(*this) != nullptr;
}

// Completion is tested separately, so a finished tween counts as not playing whatever its playing
// flag says.
bool Tween::IsPlaying() const {
    const TweenCore* c = Live(*this);
    return c && c->playing && !c->complete;
}

bool Tween::IsComplete() const {
    const TweenCore* c = Live(*this);
    return c && c->complete;
}

// The delay is not included. A 2 second tween with 3 loops gives 6 with loops and 2 without;
// endless loops give infinity, which callers must expect before doing arithmetic with it.
float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = Live(*this);
    if (!c) {
        return 0.0f;
    }
    if (!includeLoops) {
        return c->duration;
    }
    if (c->loops < 0) {
        return std::numeric_limits<float>::infinity();
    }
    return c->duration * static_cast<float>(c->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* c = Live(*this);
    if (!c) {
        return 0.0f;
    }
    if (!includeLoops) {
        return c->position;
    }
    // On completion the last loop is already counted in completedLoops while position still holds
    // its time, so one loop is taken off. With 3 loops of 2 seconds and position 2 at the end,
    // this gives 2 * 2 + 2 = 6 instead of 8.
    const int loopsDone = c->complete ? c->completedLoops - 1 : c->completedLoops;
    return static_cast<float>(std::max(0, loopsDone)) * c->duration + c->position;
}

int Tween::CompletedLoops() const {
    const TweenCore* c = Live(*this);
    return c ? c->completedLoops : 0;
}

float Tween::Delay() const {
    const TweenCore* c = Live(*this);
    return c ? c->delay : 0.0f;
}

} // namespace engine
