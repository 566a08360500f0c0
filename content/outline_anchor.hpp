#pragma once

#include "engine/behaviour.hpp"

// Holds a hazard's dark rims for a model that turns as it flies (shots,
// bombs, drops): it keeps its object's world rotation fixed after every
// frame's motion, so the rims under it stay behind the model, away from the
// camera, whichever way the model faces. Purely visual.
class OutlineAnchor final : public engine::Behaviour {
protected:
    void OnEnable() override;
    void LateUpdate() override;
};
