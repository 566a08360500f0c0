#pragma once

namespace engine {

// Registers the animation, tween and particle subsystems with the engine,
// together and in that order, the first time any of them is used: within
// the Animate phase animators move first, tweens next (they may move what
// animators posed), and particles last (emitters follow tweened transforms).
class MotionSubsystems final {
public:
    static void EnsureRegistered();
};

} // namespace engine
