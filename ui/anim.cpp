/*
 * Derives whole-animation figures from the four motions. Disabled motions are left out of both
 * timings, so delays or durations still stored in them have no effect. The constructor hands one
 * type to every motion, and Copy starts from that before copying motion by motion.
 */
#include "ui/anim.hpp"

#include <algorithm>

namespace Zelmar::UI {

Anim::Anim(AnimationType type) : animationType(type), move(type), rotate(type), scale(type), fade(type) {}

bool Anim::Enabled() const { return move.enabled || rotate.enabled || scale.enabled || fade.enabled; }

float Anim::TotalDuration() const {
    if (!Enabled()) {
        return 0.0f;
    }
    float longest = 0.0f;
    if (move.enabled) {
        longest = std::max(longest, move.TotalDuration());
    }
    if (rotate.enabled) {
        longest = std::max(longest, rotate.TotalDuration());
    }
    if (scale.enabled) {
        longest = std::max(longest, scale.TotalDuration());
    }
    if (fade.enabled) {
        longest = std::max(longest, fade.TotalDuration());
    }
    return longest;
}

float Anim::StartDelay() const {
    if (!Enabled()) {
        return 0.0f;
    }
    // With move delayed 0.5, fade 0.2 and the others disabled, the minimum of 0.5, 10000, 10000
    // and 0.2 is 0.2.
    const auto delayOf = [](bool enabled, float startDelay) { return enabled ? startDelay : DISABLED_START_DELAY; };
    return std::min({delayOf(move.enabled, move.startDelay), delayOf(rotate.enabled, rotate.startDelay),
                     delayOf(scale.enabled, scale.startDelay), delayOf(fade.enabled, fade.startDelay)});
}

Anim Anim::Copy() const {
    Anim copy(animationType);
    copy.move = move.Copy();
    copy.rotate = rotate.Copy();
    copy.scale = scale.Copy();
    copy.fade = fade.Copy();
    return copy;
}

} // namespace Zelmar::UI
