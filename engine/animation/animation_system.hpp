#pragma once

#include "engine/subsystem.hpp"

#include <vector>

namespace engine {

class Animator;

// Advances every enabled, active Animator in the Animate phase, before the
// tweens, in the order they were enabled. Animators register themselves.
class AnimationSystem final : public Subsystem {
public:
    static AnimationSystem& Instance();

    void Animate(float deltaTime, float unscaledDeltaTime) override;
    void Clear() override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    int AnimatorCount() const;

private:
    AnimationSystem() { animators_.reserve(512); }
    std::vector<Animator*> animators_; // null where one left during a pass
    bool hasHoles_ = false;
    int depth_ = 0;
};

} // namespace engine
