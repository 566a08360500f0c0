/*
 * Turns data entries into primitive models and particle settings. Parts walks a list of entries
 * and passes each to Part, which creates and places a child object and lets Paint give it a
 * renderer; KindNamed translates the primitive's name on the way. Particles is a separate path
 * that only fills a settings value and creates no object. Bad data is logged and replaced by a
 * default, so building goes on.
 */
#include "content/model_kit.hpp"

#include "engine/log.hpp"
#include "engine/render/materials.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <array>
#include <utility>

void ModelKit::LoadMaterials() {
    static bool loaded = false;
    if (!loaded) {
        // Set only when something was loaded, so a load that yields nothing is tried again at the
        // next call.
        loaded = engine::Materials::Load(MATERIALS_FILE) > 0;
    }
}

engine::SceneObject* ModelKit::Part(engine::Transform& parent, std::string name, engine::PrimitiveKind kind,
                                    engine::Vector3 localPosition, engine::Vector3 localScale,
                                    std::string_view material, engine::Vector3 localEuler) {
    engine::SceneObject* part = engine::SceneObject::Create(std::move(name), &parent);
    engine::Transform& t = part->transform();
    t.SetLocalPosition(localPosition);
    t.SetLocalEulerAngles(localEuler);
    t.SetLocalScale(localScale);
    Paint(*part, kind, material);
    return part;
}

engine::MeshRenderer& ModelKit::Paint(engine::SceneObject& object, engine::PrimitiveKind kind,
                                      std::string_view material) {
    // Adds a new renderer on each call without looking for an existing one, so paint an object
    // once.
    engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.primitive = kind;
    renderer.materials = {engine::Materials::Get(material)};
    return renderer;
}

void ModelKit::Parts(engine::Transform& parent, const std::vector<TemplateTuning>& parts) {
    for (const TemplateTuning& part : parts) {
        // Each key has a default: an entry with only a material becomes a box of scale one at the
        // parent's origin, unrotated.
        Part(parent, part.String("name", "Part"), KindNamed(part.String("primitive", "Box")),
             part.Vector("position", engine::Vector3::zero()), part.Vector("scale", engine::Vector3::one()),
             part.String("material", ""),
             part.Has("euler") ? part.Vector("euler", engine::Vector3::zero()) : engine::Vector3::zero());
    }
}

namespace {

// A number gives a fixed value and a pair gives its two ends: 3 becomes {3}, [1, 2] becomes {1,
// 2}. A missing key takes the fallback silently; anything else, such as [1] or a string, takes it
// with an error.
engine::ParticleRange Range(const TemplateTuning& tuning, std::string_view key, engine::ParticleRange fallback) {
    const nlohmann::json& json = tuning.json();
    const auto it = json.find(key);
    if (it == json.end()) {
        return fallback;
    }
    if (it->is_number()) {
        return {it->get<float>()};
    }
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    engine::Log::Error(tuning.source() + ": '" + std::string(key) +
                       "' is not a number or [min, max]; the default is used");
    return fallback;
}

// A list too short, or an entry that is not a string, gives the fallback silently; only a string
// that does not parse as a colour is logged.
engine::Color ColorAt(const nlohmann::json& colors, size_t index, engine::Color fallback) {
    engine::Color color = fallback;
    if (colors.is_array() && index < colors.size() && colors[index].is_string()) {
        if (!engine::Color::FromHex(colors[index].get<std::string>(), color)) {
            engine::Log::Error("ModelKit: bad particle colour " + colors[index].dump());
        }
    }
    return color;
}

} // namespace

engine::ParticleSettings ModelKit::Particles(const TemplateTuning& tuning) {
    engine::ParticleSettings settings;
    // The presence of "rate" alone decides the kind. With it the effect loops and "count" is
    // ignored; without it the steady rate is zero and a single burst of "count" particles, 20 by
    // default, does all the emitting.
    const bool stream = tuning.Has("rate");
    settings.looping = stream;
    settings.duration = stream ? 1.0f : 0.1f;
    settings.rateOverTime = stream ? tuning.Float("rate", 10.0f) : 0.0f;
    if (!stream) {
        settings.bursts = {engine::ParticleBurst{0.0f, tuning.Int("count", 20), 1, 0.01f}};
    }
    settings.startSpeed = Range(tuning, "speed", {1.0f, 2.0f});
    settings.startLifetime = Range(tuning, "lifetime", {0.5f, 1.0f});
    settings.startSize = Range(tuning, "size", {0.1f, 0.2f});
    const auto colors = tuning.json().find("colors");
    // A named value, so that the reference below binds either to the data without copying it or to
    // an array that lives as long as the reference.
    const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& list = colors != tuning.json().end() ? *colors : none;
    settings.startColorMin = ColorAt(list, 0, engine::Color::white());
    // With one colour given, the second falls back on it and the two ends are equal; with none,
    // both are white.
    settings.startColorMax = ColorAt(list, 1, settings.startColorMin);
    // This setting takes one number, so of a pair only the first counts: [0.5, 2] gives 0.5. The
    // same holds for radius, angle and the end multipliers.
    settings.gravityModifier = Range(tuning, "gravity", 0.0f).min;
    settings.shape = tuning.Has("shape") && tuning.String("shape", "Sphere") == "Cone" ? engine::ParticleShape::Cone
                                                                                      : engine::ParticleShape::Sphere;
    settings.shapeRadius = Range(tuning, "radius", 0.2f).min;
    settings.shapeAngle = Range(tuning, "angle", 25.0f).min;
    settings.endSizeMultiplier = Range(tuning, "endSize", 1.0f).min;
    settings.endAlphaMultiplier = Range(tuning, "endAlpha", 1.0f).min;
    const auto world = tuning.json().find("world");
    // Only a JSON true selects world space; 1 or "true" leaves the effect local.
    settings.simulationSpace = world != tuning.json().end() && world->is_boolean() && world->get<bool>()
                                   ? engine::ParticleSimulationSpace::World
                                   : engine::ParticleSimulationSpace::Local;
    settings.maxParticles = 200;
    return settings;
}

engine::PrimitiveKind ModelKit::KindNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, engine::PrimitiveKind>, 6> KINDS{{
        {"Box", engine::PrimitiveKind::Box},
        {"Sphere", engine::PrimitiveKind::Sphere},
        {"Capsule", engine::PrimitiveKind::Capsule},
        {"Cylinder", engine::PrimitiveKind::Cylinder},
        {"Cone", engine::PrimitiveKind::Cone},
        {"Quad", engine::PrimitiveKind::Quad},
    }};
    // The match is exact and case-sensitive: "box" also ends as a box, but through the error
    // below.
    for (const auto& [kindName, kind] : KINDS) {
        if (kindName == name) {
            return kind;
        }
    }
    engine::Log::Error("ModelKit: unknown primitive '" + std::string(name) + "'; a box stands in");
    return engine::PrimitiveKind::Box;
}
