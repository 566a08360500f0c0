#pragma once

#include "engine/behaviour.hpp"

namespace engine {

// Makes its rectangle cover the whole root canvas, centred on it, whatever
// narrower rectangle it sits in: a backdrop inside a phone-shaped column
// still fills a landscape window. Pair it with Image::SetCropToFill so the
// picture keeps its aspect.
class ScreenFill final : public Behaviour {
public:
    // Places the rectangle now (it also follows the screen every frame).
    void Apply();

protected:
    void Awake() override;
    void LateUpdate() override;
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
