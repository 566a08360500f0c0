#pragma once

namespace engine {

struct PointerEventData;

// Implemented by components that react when the pointer of a drag that began over the object moves.
// The event system calls it on every enabled component of the object.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
