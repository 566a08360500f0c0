#pragma once

#include "engine/behaviour.hpp"

namespace engine {

class RectTransform;

// Keeps its rectangle a phone-shaped column centred in its parent: the
// parent's full height and at most `maxAspect` (width over height) of it
// wide. Screens laid out for an upright phone stay whole and readable in a
// landscape window; in a window narrower than the aspect it is the whole
// parent.
class SafeAreaColumn final : public Behaviour {
public:
    static constexpr float PHONE_ASPECT = 9.0f / 16.0f;

    float maxAspect = PHONE_ASPECT;

    // Places the rectangle now (it also follows its parent every frame).
    void Apply();

protected:
    void Awake() override;
    void LateUpdate() override;
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
