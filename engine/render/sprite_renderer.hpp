#pragma once

#include "engine/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"

#include <string>

namespace engine {

// A flat picture in the world (a warning mark, a floor decal): the named
// sprite (see Sprites) drawn on the object's xy plane, `size` world units
// across, centred on the sprite's pivot, tinted by `color`. Sprites draw
// after opaque models, in increasing sortingOrder.
class SpriteRenderer final : public Component {
public:
    static constexpr ComponentKind KIND = ComponentKind::SpriteRenderer;
    using KindClass = SpriteRenderer;
    SpriteRenderer() { MarkKind(KIND); }
    bool enabled = true;
    std::string sprite;
    Color color = Color::white();
    Vector2 size{1.0f, 1.0f};
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

protected:
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
