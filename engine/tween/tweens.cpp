/*
 * Builds tweens for game code and applies bulk commands to the running ones, keeping no state of
 * its own. A factory asks TweenSystem for a fresh record, resolves the new handle and fills in the
 * target, accessors and end parameters. The target's value is not read at that point: TweenValues
 * samples it when the tween starts, after any delay. The bulk calls wrap an id or target test in a
 * predicate and pass it to the system, which tries it on root tweens only, so tweens nested in a
 * sequence are not matched by themselves.
 */
#include "engine/tween/tweens.hpp"

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

using detail::TweenCore;
using detail::TweenKind;

namespace {

TweenSystem& Sys() {
    return TweenSystem::Instance();
}

// The Transform is stored twice: `transform` is what the tween reads and writes, while `target` is
// what KillTarget and the other target calls compare against. The resolved pointer is used without
// a check because the handle was created on the line before. It should not be kept for later,
// since a finished tween's record is reused by another.
Tween MakeTransformTween(TweenKind kind, Transform& target, Vector3 endParam, float duration,
                         uint8_t mask = 0x7) {
    Tween t = Sys().Create(kind, duration);
    TweenCore* c = Sys().Resolve(t);
    c->transform = &target;
    c->target = &target;
    c->hasTarget = true;
    // What endParam means depends on the kind: an end value for moves, the punch vector for
    // punches, the strength per axis for shakes.
    c->endParam = {endParam.x, endParam.y, endParam.z, 0.0f};
    c->axisMask = mask;
    return t;
}

// A null target is allowed. The tween then has no owner on record, so KillTarget and the other
// target calls pass it over.
Tween MakeValueTween(TweenKind kind, float duration, Object* target) {
    Tween t = Sys().Create(kind, duration);
    if (target) {
        TweenCore* c = Sys().Resolve(t);
        c->target = target;
        c->hasTarget = true;
    }
    return t;
}

// Zeros fill the other two axes, so the result has to be paired with the Mask of the same axis.
// Values other than 0 and 1 select z.
Vector3 Axis(int axis, float v) {
    Vector3 r = Vector3::zero();
    if (axis == 0) {
        r.x = v;
    } else if (axis == 1) {
        r.y = v;
    } else {
        r.z = v;
    }
    return r;
}

// Bit 0 is x, bit 1 is y and bit 2 is z, so Mask(2) is 4 and the default 0x7 means all three.
uint8_t Mask(int axis) {
    return static_cast<uint8_t>(1u << axis);
}

Tween MakeJump(TweenKind kind, Transform& target, Vector3 end, float jumpPower, int numJumps,
               float duration) {
    Tween t = MakeTransformTween(kind, target, end, duration);
    TweenCore* c = Sys().Resolve(t);
    c->jumpPower = jumpPower;
    // With at least one jump, WriteEased has an arc to draw even when the caller passes 0 or less.
    c->numJumps = std::max(1, numJumps);
    return t;
}

Tween MakePunch(TweenKind kind, Transform& target, Vector3 punch, float duration, int vibrato,
                float elasticity) {
    Tween t = MakeTransformTween(kind, target, punch, duration);
    TweenCore* c = Sys().Resolve(t);
    // Zero vibrato does not silence a punch, because PunchOffset raises the swing count to 2.
    // Elasticity is limited to 0..1, so the swing back is never stronger than the punch itself.
    c->vibrato = std::max(0, vibrato);
    c->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return t;
}

Tween MakeShake(TweenKind kind, Transform& target, float duration, Vector3 strength, int vibrato,
                float randomness, bool fadeOut) {
    Tween t = MakeTransformTween(kind, target, strength, duration);
    TweenCore* c = Sys().Resolve(t);
    c->vibrato = std::max(0, vibrato);
    // Stored as given; BuildShakePoints limits it to 0..180 degrees when the shake starts.
    c->randomness = randomness;
    c->fadeOut = fadeOut;
    return t;
}

// The flag is tested first so that a tween with no id does not match by its leftover or default
// value. String and int ids are separate: 7 does not find a tween named "7".
bool HasId(const TweenCore& c, std::string_view id) {
    return c.hasStringId && c.stringId == id;
}
bool HasId(const TweenCore& c, int id) {
    return c.hasIntId && c.intId == id;
}
// The null test matters because Get() may also return null for a target that no longer exists, and
// a null argument would then match it.
bool HasTarget(const TweenCore& c, const Object* target) {
    return target && c.hasTarget && c.target.Get() == target;
}

} // namespace

Tween Tweens::Move(Transform& target, Vector3 end, float duration) {
    return MakeTransformTween(TweenKind::Position, target, end, duration);
}
// For an end of 5 the record holds (5, 0, 0) with mask 1. The zeros are never written: y and z
// keep whatever the Transform has at each step.
Tween Tweens::MoveX(Transform& target, float end, float duration) {
    return MakeTransformTween(TweenKind::Position, target, Axis(0, end), duration, Mask(0));
}
Tween Tweens::MoveY(Transform& target, float end, float duration) {
    return MakeTransformTween(TweenKind::Position, target, Axis(1, end), duration, Mask(1));
}
Tween Tweens::MoveZ(Transform& target, float end, float duration) {
    return MakeTransformTween(TweenKind::Position, target, Axis(2, end), duration, Mask(2));
}
Tween Tweens::LocalMove(Transform& target, Vector3 end, float duration) {
    return MakeTransformTween(TweenKind::LocalPosition, target, end, duration);
}
Tween Tweens::LocalMoveX(Transform& target, float end, float duration) {
    return MakeTransformTween(TweenKind::LocalPosition, target, Axis(0, end), duration, Mask(0));
}
Tween Tweens::LocalMoveY(Transform& target, float end, float duration) {
    return MakeTransformTween(TweenKind::LocalPosition, target, Axis(1, end), duration, Mask(1));
}
Tween Tweens::LocalMoveZ(Transform& target, float end, float duration) {
    return MakeTransformTween(TweenKind::LocalPosition, target, Axis(2, end), duration, Mask(2));
}

Tween Tweens::Jump(Transform& target, Vector3 end, float jumpPower, int numJumps, float duration) {
    return MakeJump(TweenKind::Jump, target, end, jumpPower, numJumps, duration);
}
Tween Tweens::LocalJump(Transform& target, Vector3 end, float jumpPower, int numJumps, float duration) {
    return MakeJump(TweenKind::LocalJump, target, end, jumpPower, numJumps, duration);
}

Tween Tweens::Rotate(Transform& target, Vector3 endAngles, float duration, RotateMode mode) {
    Tween t = MakeTransformTween(TweenKind::Rotation, target, endAngles, duration);
    // The mode has to be in place before the tween starts, because ComputeChange uses it to choose
    // between the shortest way, the exact angles and an added turn.
    Sys().Resolve(t)->rotateMode = mode;
    return t;
}
Tween Tweens::LocalRotate(Transform& target, Vector3 endAngles, float duration, RotateMode mode) {
    Tween t = MakeTransformTween(TweenKind::LocalRotation, target, endAngles, duration);
    Sys().Resolve(t)->rotateMode = mode;
    return t;
}

Tween Tweens::Scale(Transform& target, Vector3 end, float duration) {
    return MakeTransformTween(TweenKind::LocalScale, target, end, duration);
}
Tween Tweens::Scale(Transform& target, float uniform, float duration) {
    return MakeTransformTween(TweenKind::LocalScale, target, {uniform, uniform, uniform}, duration);
}
Tween Tweens::ScaleX(Transform& target, float end, float duration) {
    return MakeTransformTween(TweenKind::LocalScale, target, Axis(0, end), duration, Mask(0));
}
Tween Tweens::ScaleY(Transform& target, float end, float duration) {
    return MakeTransformTween(TweenKind::LocalScale, target, Axis(1, end), duration, Mask(1));
}
Tween Tweens::ScaleZ(Transform& target, float end, float duration) {
    return MakeTransformTween(TweenKind::LocalScale, target, Axis(2, end), duration, Mask(2));
}

Tween Tweens::PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return MakePunch(TweenKind::PunchPosition, target, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return MakePunch(TweenKind::PunchScale, target, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return MakePunch(TweenKind::PunchRotation, target, punch, duration, vibrato, elasticity);
}

Tween Tweens::ShakePosition(Transform& target, float duration, Vector3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    return MakeShake(TweenKind::ShakePosition, target, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& target, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    return MakeShake(TweenKind::ShakeScale, target, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform& target, float duration, Vector3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    return MakeShake(TweenKind::ShakeRotation, target, duration, strength, vibrato, randomness, fadeOut);
}

// Only the argument order differs from ToVector3. The target is there for matching and ownership;
// the value moves through the accessors alone.
Tween Tweens::AnchorMove(Object* target, Vector3Getter get, Vector3Setter set, Vector3 end, float duration) {
    return ToVector3(std::move(get), std::move(set), end, duration, target);
}

Tween Tweens::Fade(Object* target, FloatGetter get, FloatSetter set, float endAlpha, float duration) {
    return ToFloat(std::move(get), std::move(set), endAlpha, duration, target);
}

// Unlike Fade, which drives a plain float, this reads the whole colour on each step, replaces its
// alpha and writes it back, so both accessors are needed for the colour itself to be kept.
Tween Tweens::FadeColor(Object* target, ColorGetter get, ColorSetter set, float endAlpha, float duration) {
    Tween t = MakeValueTween(TweenKind::ColorAlpha, duration, target);
    TweenCore* c = Sys().Resolve(t);
    c->getColor = std::move(get);
    c->setColor = std::move(set);
    c->endParam[0] = endAlpha;
    return t;
}

Tween Tweens::ColorTo(Object* target, ColorGetter get, ColorSetter set, Color end, float duration) {
    Tween t = MakeValueTween(TweenKind::Color, duration, target);
    TweenCore* c = Sys().Resolve(t);
    c->getColor = std::move(get);
    c->setColor = std::move(set);
    c->endParam = {end.r, end.g, end.b, end.a};
    return t;
}

// The getter supplies the start value when the tween begins, not during this call. If the value
// changes during a delay, the tween starts from the newer one.
Tween Tweens::ToFloat(FloatGetter get, FloatSetter set, float end, float duration, Object* target) {
    Tween t = MakeValueTween(TweenKind::Float, duration, target);
    TweenCore* c = Sys().Resolve(t);
    c->getFloat = std::move(get);
    c->setFloat = std::move(set);
    c->endParam[0] = end;
    return t;
}

Tween Tweens::ToInt(IntGetter get, IntSetter set, int end, float duration, Object* target) {
    Tween t = MakeValueTween(TweenKind::Int, duration, target);
    TweenCore* c = Sys().Resolve(t);
    c->getInt = std::move(get);
    c->setInt = std::move(set);
    // Integers are tweened as floats and rounded to the nearest whole number on each write, so a
    // count from 0 to 10 shows 3 at progress 0.26.
    c->endParam[0] = static_cast<float>(end);
    return t;
}

Tween Tweens::ToVector2(Vector2Getter get, Vector2Setter set, Vector2 end, float duration, Object* target) {
    Tween t = MakeValueTween(TweenKind::Vector2, duration, target);
    TweenCore* c = Sys().Resolve(t);
    c->getVector2 = std::move(get);
    c->setVector2 = std::move(set);
    c->endParam = {end.x, end.y, 0.0f, 0.0f};
    return t;
}

Tween Tweens::ToVector3(Vector3Getter get, Vector3Setter set, Vector3 end, float duration, Object* target) {
    Tween t = MakeValueTween(TweenKind::Vector3, duration, target);
    TweenCore* c = Sys().Resolve(t);
    c->getVector3 = std::move(get);
    c->setVector3 = std::move(set);
    c->endParam = {end.x, end.y, end.z, 0.0f};
    return t;
}

// The getter returns the captured `from`, so the count starts there however long the delay is. No
// outside value is read, and progress is reported through onValue alone.
Tween Tweens::Count(float from, float to, float duration, std::function<void(float)> onValue) {
    return ToFloat([from] { return from; }, std::move(onValue), to, duration);
}

Tween Tweens::CountInt(int from, int to, float duration, std::function<void(int)> onValue) {
    return ToInt([from] { return from; }, std::move(onValue), to, duration);
}

// The tween itself has zero length and writes no value. The waiting is done by the delay, and the
// callback runs as the tween's completion, so the call can be cancelled through the returned
// handle like any other tween.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    Tween t = Sys().Create(TweenKind::Callback, 0.0f);
    TweenCore* c = Sys().Resolve(t);
    c->ignoreTimeScale = ignoreTimeScale;
    c->ease = Ease::Linear;
    c->onComplete = std::move(callback);
    t.SetDelay(delay);
    return t;
}

Sequence Tweens::NewSequence() {
    return Sys().CreateSequence();
}

int Tweens::Kill(std::string_view id, bool complete) {
    // The predicate holds only a view of the id, which is enough because the system uses it during
    // this call. The result is the number of root tweens acted on.
    return Sys().KillWhere([id](const TweenCore& c) { return HasId(c, id); }, complete);
}
int Tweens::Kill(int id, bool complete) {
    return Sys().KillWhere([id](const TweenCore& c) { return HasId(c, id); }, complete);
}
int Tweens::KillTarget(const Object* target, bool complete) {
    if (!target) {
        return 0;
    }
    return Sys().KillWhere([target](const TweenCore& c) { return HasTarget(c, target); }, complete);
}
int Tweens::KillAll(bool complete) {
    return Sys().KillWhere([](const TweenCore&) { return true; }, complete);
}
int Tweens::Complete(std::string_view id) {
    return Sys().CompleteWhere([id](const TweenCore& c) { return HasId(c, id); });
}
int Tweens::Complete(int id) {
    return Sys().CompleteWhere([id](const TweenCore& c) { return HasId(c, id); });
}
int Tweens::CompleteTarget(const Object* target) {
    if (!target) {
        return 0;
    }
    return Sys().CompleteWhere([target](const TweenCore& c) { return HasTarget(c, target); });
}
int Tweens::Pause(std::string_view id) {
    return Sys().PauseWhere([id](const TweenCore& c) { return HasId(c, id); }, true);
}
int Tweens::Play(std::string_view id) {
    // Play is the same walk as Pause with the flag reversed, so both pick tweens by the same id
    // test.
    return Sys().PauseWhere([id](const TweenCore& c) { return HasId(c, id); }, false);
}
int Tweens::PauseTarget(const Object* target) {
    if (!target) {
        return 0;
    }
    return Sys().PauseWhere([target](const TweenCore& c) { return HasTarget(c, target); }, true);
}
int Tweens::PlayTarget(const Object* target) {
    if (!target) {
        return 0;
    }
    return Sys().PauseWhere([target](const TweenCore& c) { return HasTarget(c, target); }, false);
}
bool Tweens::IsTweening(std::string_view id, bool alsoCheckIfPlaying) {
    return Sys().AnyWhere([id](const TweenCore& c) { return HasId(c, id); }, alsoCheckIfPlaying);
}
bool Tweens::IsTweening(int id, bool alsoCheckIfPlaying) {
    return Sys().AnyWhere([id](const TweenCore& c) { return HasId(c, id); }, alsoCheckIfPlaying);
}
bool Tweens::IsTweeningTarget(const Object* target, bool alsoCheckIfPlaying) {
    if (!target) {
        return false;
    }
    return Sys().AnyWhere([target](const TweenCore& c) { return HasTarget(c, target); }, alsoCheckIfPlaying);
}

int Tweens::ActiveCount() {
    return Sys().ActiveCount();
}
int Tweens::PlayingCount() {
    return Sys().PlayingCount();
}

// A new tween takes its ease from here when it is created. The ease is then stored per tween, as
// DelayedCall shows by overriding it, and TweenSystem::Clear restores the default.
void Tweens::SetDefaultEase(Ease ease) {
    Sys().defaultEase = ease;
}
Ease Tweens::DefaultEase() {
    return Sys().defaultEase;
}
void Tweens::SetDefaultAutoKill(bool autoKill) {
    Sys().defaultAutoKill = autoKill;
}
// Like the other defaults this is shared by the whole program, so code that changes it for a few
// tweens should put the old value back.
void Tweens::SetDefaultLoopType(LoopType loopType) {
    Sys().defaultLoopType = loopType;
}

} // namespace engine
