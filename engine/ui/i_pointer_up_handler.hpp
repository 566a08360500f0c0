#pragma once

namespace engine {

struct PointerEventData;

// Implemented by components that react when the pointer that pressed this object is released
// (wherever it is now), or a drag takes the press away.
// The event system calls it on every enabled component of the object.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

} // namespace engine
