#pragma once

#include "engine/tween/tween.hpp"

#include <functional>

namespace engine {

// A tween that plays other tweens on a timeline. Build it in the frame it is
// created (it starts at the next step); tweens added to it stop running on
// their own and take the sequence's clock, loops and pauses. A nested tween
// occupies its delay plus all its loops (an endless one counts as one loop).
// Callbacks on the timeline fire when it plays forward past them, once per
// loop of the sequence; a yoyo loop playing backwards fires none.
//   Sequence s = Tweens::NewSequence();
//   s.Append(fadeIn).Join(move).Append(fadeOut).OnComplete(...);
class Sequence final : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence Append(Tween tween);
    // At the same time as the tween added last.
    Sequence Join(Tween tween);
    // At the given time of the timeline.
    Sequence Insert(float atTime, Tween tween);
    // At the start, pushing everything else back by its length.
    Sequence Prepend(Tween tween);
    Sequence AppendInterval(float seconds);
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
    Sequence InsertCallback(float atTime, std::function<void()> callback);

private:
    friend class TweenSystem;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

} // namespace engine
