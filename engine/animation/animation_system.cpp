/*
 * Keeps the list of animators to advance and hands each one the scaled or the real delta according
 * to its update mode. Events fired during the walk can enable or disable animators, so Unregister
 * only blanks a slot while depth_ is above zero, and the outermost Animate squeezes the blanks out
 * afterwards.
 */
#include "engine/animation/animation_system.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/motion_subsystems.hpp"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::Instance() {
    static AnimationSystem system;
    MotionSubsystems::EnsureRegistered();
    return system;
}

void AnimationSystem::Animate(float deltaTime, float unscaledDeltaTime) {
    ++depth_;
    // Animators enabled by an event during the pass start next frame.
    const size_t n = animators_.size();
    // Walks by index because a Register during the pass may reallocate the vector and would
    // invalidate iterators.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a) {
            continue;
        }
        a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    }
    --depth_;
    if (depth_ == 0 && hasHoles_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        hasHoles_ = false;
    }
}

void AnimationSystem::Clear() {
    animators_.clear();
    hasHoles_ = false;
}

// Registering twice has no effect. An animator that leaves and comes back goes to the end of the
// order, even within one pass.
void AnimationSystem::Register(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
        animators_.push_back(&animator);
    }
}

void AnimationSystem::Unregister(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) {
        return;
    }
    if (depth_ > 0) {
        *it = nullptr;
        hasHoles_ = true;
    } else {
        animators_.erase(it);
    }
}

int AnimationSystem::AnimatorCount() const {
    return static_cast<int>(
        std::count_if(animators_.begin(), animators_.end(), [](const Animator* a) { return a; }));
}

} // namespace engine
