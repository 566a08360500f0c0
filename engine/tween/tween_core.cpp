/*
 * Puts a tween record back to the state of a freshly made one, so that its next user finds no
 * setting, value, target or callback of the tween before.
 */
#include "engine/tween/tween_core.hpp"

namespace engine::detail {

// The generation keeps its value: a kill has already raised it, and winding it back to 1 would let
// old handles match the record's next tween.
void TweenCore::Reset() {
    inUse = false;
    killed = false;
    kind = TweenKind::Callback;
    parent = -1;
    delay = 0.0f;
    delayLeft = 0.0f;
    duration = 0.0f;
    position = 0.0f;
    loops = 1;
    completedLoops = 0;
    loopType = LoopType::Restart;
    playing = true;
    started = false;
    complete = false;
    autoKill = true;
    ignoreTimeScale = false;
    relative = false;
    isFrom = false;
    snapping = false;
    ease = Ease::OutQuad;
    overshoot = Easing::DEFAULT_OVERSHOOT;
    period = Easing::DEFAULT_PERIOD;
    useCurve = false;
    curve.Clear();
    easeFunction = nullptr;
    start = {};
    end = {};
    endParam = {};
    change = {};
    axisMask = 0x7;
    rotateMode = RotateMode::Fast;
    startRotation = Quaternion::identity();
    jumpPower = 0.0f;
    numJumps = 1;
    vibrato = 10;
    elasticity = 1.0f;
    randomness = 90.0f;
    fadeOut = true;
    shakePointCount = 0;
    target.Reset();
    hasTarget = false;
    transform.Reset();
    stringId.clear();
    hasStringId = false;
    intId = 0;
    hasIntId = false;
    // Assigning nullptr destroys the stored callables, so whatever their captures own is released
    // here and not when the record is next used.
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    getFloat = nullptr;
    setFloat = nullptr;
    getInt = nullptr;
    setInt = nullptr;
    getVector2 = nullptr;
    setVector2 = nullptr;
    getVector3 = nullptr;
    setVector3 = nullptr;
    getColor = nullptr;
    setColor = nullptr;
    items.clear();
    callbacks.clear();
    lastInsertStart = 0.0f;
    sequenceTime = 0.0f;
    sequenceBackwards = false;
}

} // namespace engine::detail
