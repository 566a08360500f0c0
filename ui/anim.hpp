#pragma once

#include "ui/animation_types.hpp"
#include "ui/fade.hpp"
#include "ui/move.hpp"
#include "ui/rotate.hpp"
#include "ui/scale.hpp"

namespace Zelmar::UI {

// One complete animation of an element: up to four independent motions of
// the same type (In, Out or State). A fresh Anim has nothing enabled.
class Anim final {
public:
    using AnimationType = UI::AnimationType;

    // Start delay a disabled motion takes in the StartDelay comparison, so
    // it never wins.
    static constexpr float DISABLED_START_DELAY = 10000.0f;

    Anim() : Anim(AnimationType::In) {}
    explicit Anim(AnimationType type);

    // At least one motion is enabled.
    bool Enabled() const;
    // Longest startDelay + duration over the enabled motions; 0 if none.
    float TotalDuration() const;
    // Smallest startDelay over the enabled motions; 0 if none.
    float StartDelay() const;
    Anim Copy() const;

    AnimationType animationType = AnimationType::In;
    UI::Move move;
    UI::Rotate rotate;
    UI::Scale scale;
    UI::Fade fade;
};

} // namespace Zelmar::UI
