#pragma once

#include "engine/behaviour.hpp"

namespace engine {

// Clips the UI elements below it to its own rectangle, for drawing and for
// touches (a scrolling grid's viewport).
class RectMask2D final : public Behaviour {
public:
    static constexpr ComponentKind KIND = ComponentKind::RectMask2D;
    using KindClass = RectMask2D;
    RectMask2D() { MarkKind(KIND); }
protected:
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
