#pragma once

// Internal state of one pooled tween. Only engine/tween/ includes this header;
// game code holds Tween and Sequence handles.

#include "engine/animation/animation_curve.hpp"
#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_types.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::detail {

enum class TweenKind : uint8_t {
    // Values reached through getter/setter functions.
    Float,
    Int,
    Vector2,
    Vector3,
    Color,
    ColorAlpha, // only the alpha of a colour
    // Transform values.
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
    Jump,
    LocalJump,
    PunchPosition, // local position
    PunchScale,
    PunchRotation, // local rotation
    ShakePosition,
    ShakeScale,
    ShakeRotation,
    // No value: a delayed call, or a sequence of other tweens.
    Callback,
    Sequence,
};

// One entry of a sequence's timeline.
struct SequenceItem {
    float start = 0.0f; // sequence time at which the entry begins
    float end = 0.0f;   // start + the tween's delay and all its loops
    uint32_t index = 0; // a tween's pool index, or a callback's slot in `callbacks`
    uint32_t order = 0; // insertion order, to keep ties stable
    bool isCallback = false;
    bool done = false; // reached its end in the current loop of the sequence
};

struct TweenCore {
    uint32_t generation = 1; // bumped on every kill; handles compare it
    bool inUse = false;
    bool killed = false;
    TweenKind kind = TweenKind::Callback;
    int32_t parent = -1; // the owning sequence's pool index, -1 for a root tween

    // Timing. `position` is the time inside the current loop.
    float delay = 0.0f;
    float delayLeft = 0.0f;
    float duration = 0.0f;
    float position = 0.0f;
    int loops = 1; // -1: endless
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool isFrom = false;
    bool snapping = false;

    Ease ease = Ease::OutQuad;
    float overshoot = Easing::DEFAULT_OVERSHOOT;
    float period = Easing::DEFAULT_PERIOD;
    bool useCurve = false;
    AnimationCurve curve;
    std::function<float(float)> easeFunction;

    // Values, up to four components. `endParam` keeps the value the tween was
    // created with; `end` and `change` are derived at start-up.
    std::array<float, 4> start{};
    std::array<float, 4> end{};
    std::array<float, 4> endParam{};
    std::array<float, 4> change{};
    uint8_t axisMask = 0x7; // transform moves and scales: bit 0 x, 1 y, 2 z
    RotateMode rotateMode = RotateMode::Fast;
    Quaternion startRotation = Quaternion::identity();

    // Jumps.
    float jumpPower = 0.0f;
    int numJumps = 1;
    // Punches and shakes.
    int vibrato = 10;
    float elasticity = 1.0f;
    float randomness = 90.0f;
    bool fadeOut = true;
    static constexpr int MAX_SHAKE_POINTS = 32;
    std::array<Vector3, MAX_SHAKE_POINTS> shakePoints{};
    int shakePointCount = 0;

    // Liveness: a tween whose target was set dies quietly once it is gone.
    Ref<Object> target;
    bool hasTarget = false;
    Ref<Transform> transform; // transform kinds only

    std::string stringId;
    bool hasStringId = false;
    int intId = 0;
    bool hasIntId = false;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<Vector2()> getVector2;
    std::function<void(Vector2)> setVector2;
    std::function<Vector3()> getVector3;
    std::function<void(Vector3)> setVector3;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;

    // Sequences.
    std::vector<SequenceItem> items;
    std::vector<std::function<void()>> callbacks;
    float lastInsertStart = 0.0f; // where Join places the next tween
    float sequenceTime = 0.0f;    // timeline position last applied to the children
    bool sequenceBackwards = false;

    // Back to a blank tween, keeping the storage of strings, vectors and the
    // curve so that reuse from the pool allocates nothing.
    void Reset();
    bool IsTransformKind() const { return kind >= TweenKind::Position && kind <= TweenKind::ShakeRotation; }
};

} // namespace engine::detail
