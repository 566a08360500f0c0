#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_types.hpp"

#include <functional>
#include <string_view>

namespace engine {

class Object;
class Transform;

// The tweening library (namespace engine like the rest of the runtime; the
// pooled records behind the handles live in engine::detail). Every function
// starts a tween that plays from the
// value its target holds when the tween starts (after its delay) to the
// given end value, in game time unless SetUpdate(true), with the default
// ease (OutQuad) unless SetEase. Tweens step in the Animate phase, after the
// animators. A tween whose target is destroyed dies quietly: no callback of
// it runs again.
//
// Transform tweens target their transform (KillTarget(&transform) stops
// them). Tweens on other values reach them through a getter and a setter and
// take an optional target object: pass the component the functions touch, so
// the tween stops when it goes and KillTarget finds it.
class Tweens final {
public:
    using FloatGetter = std::function<float()>;
    using FloatSetter = std::function<void(float)>;
    using IntGetter = std::function<int()>;
    using IntSetter = std::function<void(int)>;
    using Vector2Getter = std::function<Vector2()>;
    using Vector2Setter = std::function<void(Vector2)>;
    using Vector3Getter = std::function<Vector3()>;
    using Vector3Setter = std::function<void(Vector3)>;
    using ColorGetter = std::function<Color()>;
    using ColorSetter = std::function<void(Color)>;

    // Moves: world or local position, all axes or one.
    static Tween Move(Transform& target, Vector3 end, float duration);
    static Tween MoveX(Transform& target, float end, float duration);
    static Tween MoveY(Transform& target, float end, float duration);
    static Tween MoveZ(Transform& target, float end, float duration);
    static Tween LocalMove(Transform& target, Vector3 end, float duration);
    static Tween LocalMoveX(Transform& target, float end, float duration);
    static Tween LocalMoveY(Transform& target, float end, float duration);
    static Tween LocalMoveZ(Transform& target, float end, float duration);
    // A move to `end` that hops `numJumps` times, each hop rising
    // `jumpPower` above the straight line; the ease shapes the whole flight.
    static Tween Jump(Transform& target, Vector3 end, float jumpPower, int numJumps, float duration);
    static Tween LocalJump(Transform& target, Vector3 end, float jumpPower, int numJumps, float duration);
    // Rotations to Euler angles (degrees), see RotateMode.
    static Tween Rotate(Transform& target, Vector3 endAngles, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& target, Vector3 endAngles, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Local scale.
    static Tween Scale(Transform& target, Vector3 end, float duration);
    static Tween Scale(Transform& target, float uniform, float duration);
    static Tween ScaleX(Transform& target, float end, float duration);
    static Tween ScaleY(Transform& target, float end, float duration);
    static Tween ScaleZ(Transform& target, float end, float duration);
    // Punches swing the local value toward `punch` and back, settling where
    // they began: `vibrato` sets how many swings per second (at least two
    // half-swings), `elasticity` (0..1) how far the swings opposite the
    // punch go.
    static Tween PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchRotation(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    // Shakes jolt the local value in random directions up to `strength` per
    // axis, `vibrato` jolts per second, each turning up to `randomness`
    // degrees away from straight back; with fadeOut they shrink to nothing.
    static Tween ShakePosition(Transform& target, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& target, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& target, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

    // UI values, through the UI toolkit's accessors.
    // Anchored position (with z) of a rect transform.
    static Tween AnchorMove(Object* target, Vector3Getter get, Vector3Setter set, Vector3 end,
                            float duration);
    // An alpha value such as a group opacity.
    static Tween Fade(Object* target, FloatGetter get, FloatSetter set, float endAlpha, float duration);
    // Only the alpha of a colour (image, text); the rest of the colour is
    // read fresh at every step.
    static Tween FadeColor(Object* target, ColorGetter get, ColorSetter set, float endAlpha, float duration);
    static Tween ColorTo(Object* target, ColorGetter get, ColorSetter set, Color end, float duration);

    // Any value.
    static Tween ToFloat(FloatGetter get, FloatSetter set, float end, float duration,
                         Object* target = nullptr);
    // Ints are rounded to the nearest whole number at each step.
    static Tween ToInt(IntGetter get, IntSetter set, int end, float duration, Object* target = nullptr);
    static Tween ToVector2(Vector2Getter get, Vector2Setter set, Vector2 end, float duration,
                           Object* target = nullptr);
    static Tween ToVector3(Vector3Getter get, Vector3Setter set, Vector3 end, float duration,
                           Object* target = nullptr);

    // Number counters: `onValue` receives every intermediate value (the int
    // form each rounded number), from `from` to `to`.
    static Tween Count(float from, float to, float duration, std::function<void(float)> onValue);
    static Tween CountInt(int from, int to, float duration, std::function<void(int)> onValue);

    // Calls `callback` after `delay` seconds, of real time by default.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

    static Sequence NewSequence();

    // By id or target; root tweens only (a tween inside a sequence goes with
    // its sequence). Each returns how many tweens it acted on. complete =
    // true jumps each to its end and fires its completion first.
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(int id, bool complete = false);
    static int KillTarget(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(std::string_view id);
    static int Complete(int id);
    static int CompleteTarget(const Object* target);
    static int Pause(std::string_view id);
    static int Play(std::string_view id);
    static int PauseTarget(const Object* target);
    static int PlayTarget(const Object* target);
    // A live tween carries the id (or target); with alsoCheckIfPlaying it
    // must also be playing.
    static bool IsTweening(std::string_view id, bool alsoCheckIfPlaying = false);
    static bool IsTweening(int id, bool alsoCheckIfPlaying = false);
    static bool IsTweeningTarget(const Object* target, bool alsoCheckIfPlaying = false);

    // Live root tweens, and those of them playing.
    static int ActiveCount();
    static int PlayingCount();

    // Settings for tweens made from now on; an engine reset restores them.
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
    static void SetDefaultAutoKill(bool autoKill);
    static void SetDefaultLoopType(LoopType loopType);
};

} // namespace engine
