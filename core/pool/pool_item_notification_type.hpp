#pragma once

#include <cstdint>

namespace Zelmar::Core::Runtime::Pool {

// How a pool tells a copy that it was taken or returned.
enum class PoolItemNotificationType : int32_t {
    None = 0,
    // OnFastInstantiate / OnFastDestroy on every IFastPoolItem component of the copy.
    Interface = 1,
    // The by-name messages "OnFastInstantiate" / "OnFastDestroy" to the copy's behaviours.
    SendMessage = 2,
    // "OnFastInstantiate" to the copy and its descendants on take; nothing on return.
    BroadcastMessage = 3,
};

} // namespace Zelmar::Core::Runtime::Pool
