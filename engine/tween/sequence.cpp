/*
 * Builds a sequence's timeline by forwarding each step to the TweenSystem, which holds the
 * sequence's state. Each method returns a copy of the handle, so calls can be chained. Tweens and
 * callbacks added at the end pass -1 as their time.
 */
#include "engine/tween/sequence.hpp"

#include "engine/tween/tween_system.hpp"

#include <utility>

namespace engine {

Sequence Sequence::Append(Tween tween) {
    TweenSystem::Instance().SequenceInsert(*this, tween, -1.0f, false, false);
    return *this;
}

// Differs from Append only in the first flag, which asks for the start of the last added tween.
Sequence Sequence::Join(Tween tween) {
    TweenSystem::Instance().SequenceInsert(*this, tween, -1.0f, true, false);
    return *this;
}

// Negative times become 0, because -1 would be read as "no time given".
Sequence Sequence::Insert(float atTime, Tween tween) {
    TweenSystem::Instance().SequenceInsert(*this, tween, atTime < 0.0f ? 0.0f : atTime, false, false);
    return *this;
}

Sequence Sequence::Prepend(Tween tween) {
    TweenSystem::Instance().SequenceInsert(*this, tween, 0.0f, false, true);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    TweenSystem::Instance().SequenceInterval(*this, seconds, false);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    TweenSystem::Instance().SequenceInterval(*this, seconds, true);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    TweenSystem::Instance().SequenceCallback(*this, -1.0f, std::move(callback));
    return *this;
}

// Clamped for the same reason as in Insert: a negative time would otherwise act like
// AppendCallback.
Sequence Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    TweenSystem::Instance().SequenceCallback(*this, atTime < 0.0f ? 0.0f : atTime, std::move(callback));
    return *this;
}

} // namespace engine
