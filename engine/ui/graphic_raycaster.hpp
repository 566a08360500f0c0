#pragma once

#include "engine/behaviour.hpp"

namespace engine {

// The hit-tester of a canvas: while it is enabled, the event system routes
// touches to the hit-testable graphics whose nearest canvas is this one's.
class GraphicRaycaster final : public Behaviour {
public:
    static constexpr ComponentKind KIND = ComponentKind::GraphicRaycaster;
    using KindClass = GraphicRaycaster;
    GraphicRaycaster() { MarkKind(KIND); }
protected:
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
