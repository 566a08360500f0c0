#pragma once

#include "engine/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light for the renderer. A directional light shines along its object's
// forward (+z); point and spot lights sit at the object's position.
class Light final : public Component {
public:
    static constexpr ComponentKind KIND = ComponentKind::Light;
    using KindClass = Light;
    Light() { MarkKind(KIND); }
    bool enabled = true;
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    // Point and spot: reach in world units. Spot: full cone angle in degrees.
    float range = 10.0f;
    float spotAngle = 30.0f;

protected:
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
