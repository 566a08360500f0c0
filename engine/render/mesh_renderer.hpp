#pragma once

#include "engine/component.hpp"
#include "engine/render/material.hpp"

#include <string>
#include <vector>

namespace engine {

// The shapes a model is built from. Each primitive is centred on its
// object and one unit across (box and quad 1 × 1 (× 1), sphere diameter 1;
// capsule, cylinder and cone 1 across and 2 tall along y, cone tip up),
// so the transform's scale sizes it. The quad faces −z, towards the camera.
enum class PrimitiveKind { Box, Sphere, Capsule, Cylinder, Cone, Quad, Mesh };

// What the renderer draws for an object: a primitive (or a named mesh) in
// the colours of its material slots. Slot 0 paints a primitive; a named
// mesh maps its parts to slots by index.
class MeshRenderer final : public Component {
public:
    static constexpr ComponentKind KIND = ComponentKind::MeshRenderer;
    using KindClass = MeshRenderer;
    MeshRenderer() { MarkKind(KIND); }
    bool enabled = true;
    PrimitiveKind primitive = PrimitiveKind::Box;
    // For PrimitiveKind::Mesh.
    std::string meshName;
    std::vector<Material> materials{Material{}};
    bool castShadows = true;

    // The slot's material, or nullptr when there is no such slot.
    const Material* GetMaterial(int slot) const;

protected:
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
