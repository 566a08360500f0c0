#pragma once

namespace engine {

struct PointerEventData;

// Implemented by components that react when the pointer of a drag that began over the object is
// released.
// The event system calls it on every enabled component of the object.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
