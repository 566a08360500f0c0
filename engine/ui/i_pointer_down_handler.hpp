#pragma once

namespace engine {

struct PointerEventData;

// Implemented by components that react when the pointer is pressed over the object (or a child
// without its own handler).
// The event system calls it on every enabled component of the object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

} // namespace engine
