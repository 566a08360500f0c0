#pragma once

#include "engine/input/finger.hpp"
#include "engine/input/pointer_event.hpp"
#include "engine/input/signal.hpp"

#include <vector>

namespace engine {

// The touch library: finger down, up and update events made from the
// pointer. Per input poll: OnFingerDown when the pointer is pressed,
// OnFingerUpdate once for every finger that is down (the down frame
// included), OnFingerUp when it is released. Listeners are dropped by
// Engine::Reset.
class Touch final {
public:
    inline static Signal<const Finger&> OnFingerDown;
    inline static Signal<const Finger&> OnFingerUp;
    inline static Signal<const Finger&> OnFingerUpdate;

    // The fingers that are down now.
    static const std::vector<Finger>& fingers();

    // Called by the input system.
    static void HandlePointer(const PointerEvent& e);
    static void EndPoll();
    static void Reset();
};

} // namespace engine
