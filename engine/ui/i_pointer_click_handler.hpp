#pragma once

namespace engine {

struct PointerEventData;

// Implemented by components that react when the pointer is pressed and released over the same
// object without a drag taking the press.
// The event system calls it on every enabled component of the object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace engine
