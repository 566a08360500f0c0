/*
 * Registers a template that turns an empty root into the flying saucer: a UFO component, the model
 * parts and two particle emitters, with their values taken from one tuning file. Registering only
 * stores the builder; Build runs later, on the root it is given, and links both emitters into the
 * UFO component.
 */
#include "content/ufo_template.hpp"

#include "content/model_kit.hpp"
#include "content/template_tuning.hpp"

#include "gameplay/ufo.hpp"

#include "engine/particles/particle_system.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <memory>
#include <string>

namespace {

engine::ParticleSystem& Emitter(engine::SceneObject& root, std::string name, const TemplateTuning& t) {
    engine::SceneObject* object = engine::SceneObject::Create(std::move(name), &root.transform());
    // Local to the root, so the emitter travels with it; a section without these fields leaves it
    // at the root's origin, unrotated.
    object->transform().SetLocalPosition(t.Vector("position", engine::Vector3::zero()));
    object->transform().SetLocalEulerAngles(t.Vector("euler", engine::Vector3::zero()));
    return object->AddComponent<engine::ParticleSystem>(ModelKit::Particles(t));
}

void Build(engine::SceneObject& root, const TemplateTuning& t) {
    auto& ufo = root.AddComponent<UFO>();
    ufo.duration = t.Float("duration", 6.0f);
    ModelKit::Parts(root.transform(), t.List("model"));
    engine::ParticleSystem& beam = Emitter(root, "Beam", t.Section("beam"));
    engine::ParticleSystem& trail = Emitter(root, "Trail", t.Section("trail"));
    // The trail shows only while the saucer flies.
    trail.gameObject().SetActive(false);
    ufo.ufoLight = &beam;
    ufo.ufoTrail = &trail;
}

} // namespace

const engine::Template* UfoTemplate::Register() {
    ModelKit::LoadMaterials();
    // Shared with the builder below, which still needs the tuning after this function has
    // returned; its runs all use this one reading.
    auto tuning = std::make_shared<TemplateTuning>(std::string(TUNING_FILE));
    engine::Resources::RegisterTemplate(
        engine::Template{std::string(NAME), [tuning](engine::SceneObject& root) { Build(root, *tuning); }});
    return engine::Resources::LoadTemplate(NAME);
}
