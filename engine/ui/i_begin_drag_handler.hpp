#pragma once

namespace engine {

struct PointerEventData;

// Implemented by components that react when a press that began over the object has moved beyond
// the drag threshold.
// The event system calls it on every enabled component of the object.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
