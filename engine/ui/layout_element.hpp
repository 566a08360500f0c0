#pragma once

#include "engine/behaviour.hpp"

namespace engine {

// Overrides the sizes a layout group reads for this element (a negative
// value leaves that size to the element's graphic or layout group), or
// takes it out of its parent's layout.
class LayoutElement final : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

protected:
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
