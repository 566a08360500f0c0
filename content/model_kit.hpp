#pragma once

#include "content/template_tuning.hpp"

#include "engine/math/vector3.hpp"
#include "engine/particles/particle_settings.hpp"
#include "engine/render/mesh_renderer.hpp"

#include <string>
#include <string_view>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

// Builds models from primitives in named materials (data/templates/materials.json).
class ModelKit final {
public:
    // The materials every template of the room paints with.
    static constexpr std::string_view MATERIALS_FILE = "templates/materials.json";

    // Registers the authored materials once per process.
    static void LoadMaterials();

    // A child object drawn as one primitive in one material.
    static engine::SceneObject* Part(engine::Transform& parent, std::string name, engine::PrimitiveKind kind,
                                     engine::Vector3 localPosition, engine::Vector3 localScale,
                                     std::string_view material, engine::Vector3 localEuler = engine::Vector3::zero());
    // A renderer of one primitive in one material on `object`.
    static engine::MeshRenderer& Paint(engine::SceneObject& object, engine::PrimitiveKind kind,
                                       std::string_view material);
    // Parts described in data: [{"name", "primitive", "position", "scale", "euler", "material"}].
    static void Parts(engine::Transform& parent, const std::vector<TemplateTuning>& parts);
    // A particle burst or stream from data: count (a burst) or rate (per
    // second, looping), speed, lifetime and size ranges, two colours,
    // gravity, shape ("Sphere" or "Cone"), radius, angle, endSize, endAlpha,
    // world (simulated in world space).
    static engine::ParticleSettings Particles(const TemplateTuning& tuning);
    // "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Quad"; Box for anything else.
    static engine::PrimitiveKind KindNamed(std::string_view name);
};
