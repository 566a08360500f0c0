/*
 * Maps enumerators to their names with plain switches. A value outside the enumeration, such as
 * one cast from a stored integer, matches no case and yields "Unknown". The results are string
 * literals, so callers may keep the pointers and must not free them.
 */
#include "ui/animation_types.hpp"

namespace Zelmar::UI {

const char* ToString(AnimationType value) {
    switch (value) {
    case AnimationType::In: return "In";
    case AnimationType::Out: return "Out";
    case AnimationType::State: return "State";
    }
    return "Unknown";
}

const char* ToString(TweenIdType value) {
    switch (value) {
    case TweenIdType::Move: return "Move";
    case TweenIdType::Rotate: return "Rotate";
    case TweenIdType::Scale: return "Scale";
    case TweenIdType::Fade: return "Fade";
    }
    return "Unknown";
}

const char* ToString(TweenIdAnimation value) {
    switch (value) {
    case TweenIdAnimation::In: return "In";
    case TweenIdAnimation::Out: return "Out";
    case TweenIdAnimation::Loop: return "Loop";
    case TweenIdAnimation::Punch: return "Punch";
    case TweenIdAnimation::State: return "State";
    }
    return "Unknown";
}

} // namespace Zelmar::UI
