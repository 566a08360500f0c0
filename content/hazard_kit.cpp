/*
 * Builds hazard pieces from tuning data: outlined models, named points, trigger colliders and
 * animator controllers. The methods keep no state between calls except the flag in LoadMaterials,
 * and fall back to defaults where a key is absent. Model relies on ModelKit for the primitives and
 * looks materials up by name, so LoadMaterials should come first.
 */
#include "content/hazard_kit.hpp"

#include "content/model_kit.hpp"
#include "content/outline_anchor.hpp"

#include "gameplay/hazard_animation.hpp"

#include "engine/animation/animator_controller.hpp"
#include "engine/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/materials.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <utility>

void HazardKit::LoadMaterials() {
    ModelKit::LoadMaterials();
    // Set only once a load has brought in at least one material, so a load that yields none is
    // tried again at the next call.
    static bool loaded = false;
    if (!loaded) {
        loaded = engine::Materials::Load(MATERIALS_FILE) > 0;
    }
}

void HazardKit::Model(engine::Transform& parent, const std::vector<TemplateTuning>& parts,
                      const TemplateTuning& outline) {
    const bool outlined = outline.Has("material");
    // Without a "material" key there is no outline at all, and the other outline values keep
    // neutral defaults that go unused.
    const std::string outlineMaterial = outlined ? outline.String("material", "") : std::string();
    const float grow = outlined ? outline.Float("grow", 0.08f) : 0.0f;
    const engine::Vector3 back = outlined ? outline.Vector("back", engine::Vector3::zero()) : engine::Vector3::zero();
    // The rims of a model that turns as it flies hang under an anchor that
    // keeps them facing the world's way.
    engine::Transform* rims = &parent;
    if (outlined && outline.Has("anchored") && outline.Bool("anchored", false)) {
        engine::SceneObject* anchor = engine::SceneObject::Create("Outline", &parent);
        anchor->AddComponent<OutlineAnchor>();
        rims = &anchor->transform();
    }
    for (const TemplateTuning& part : parts) {
        const std::string name = part.String("name", "Part");
        const engine::PrimitiveKind kind = ModelKit::KindNamed(part.String("primitive", "Box"));
        const engine::Vector3 position = part.Vector("position", engine::Vector3::zero());
        const engine::Vector3 scale = part.Vector("scale", engine::Vector3::one());
        const engine::Vector3 euler = part.Has("euler") ? part.Vector("euler", engine::Vector3::zero())
                                                        : engine::Vector3::zero();
        ModelKit::Part(parent, name, kind, position, scale, part.String("material", ""), euler);
        // A part without the "outline" key gets a shell; only an explicit false leaves it out.
        if (outlined && !(part.Has("outline") && !part.Bool("outline", true))) {
            // The shell repeats the part's shape and rotation. With a scale of 1 and the default
            // grow of 0.08 it becomes 1.08 on that axis, so a unit-sized primitive shows 0.04 of
            // rim on either side before `back` shifts it.
            ModelKit::Part(*rims, name + "Outline", kind, position + back,
                           scale + engine::Vector3(grow, grow, grow), outlineMaterial, euler);
        }
    }
}

engine::Transform& HazardKit::Point(engine::Transform& parent, std::string name, const TemplateTuning& point) {
    engine::SceneObject* object = engine::SceneObject::Create(std::move(name), &parent);
    object->transform().SetLocalPosition(point.Vector("position", engine::Vector3::zero()));
    if (point.Has("euler")) {
        object->transform().SetLocalEulerAngles(point.Vector("euler", engine::Vector3::zero()));
    }
    return object->transform();
}

// The chosen shape decides which keys are read: a sphere ignores "size" and "height", a box
// ignores "radius". An unknown shape is logged and built as a box, so the caller gets a collider
// in every case.
engine::Collider& HazardKit::Trigger(engine::SceneObject& object, const TemplateTuning& trigger) {
    const std::string shape = trigger.String("shape", "Box");
    const engine::Vector3 center = trigger.Vector("center", engine::Vector3::zero());
    engine::Collider* collider = nullptr;
    if (shape == "Sphere") {
        collider = &object.AddComponent<engine::SphereCollider>(center, trigger.Float("radius", 0.5f));
    } else if (shape == "Capsule") {
        collider = &object.AddComponent<engine::CapsuleCollider>(center, trigger.Float("radius", 0.5f),
                                                                  trigger.Float("height", 1.0f));
    } else {
        if (shape != "Box") {
            engine::Log::Error(trigger.source() + ": unknown trigger shape '" + shape + "'; a box stands in");
        }
        collider = &object.AddComponent<engine::BoxCollider>(center, trigger.Vector("size", engine::Vector3::one()));
    }
    collider->SetIsTrigger(true);
    return *collider;
}

// Works in a fixed order: parameters, then states, then the transitions that name them. Attack and
// Jump are optional, and their transitions are added only if the tuning defines such a state.
std::shared_ptr<engine::AnimatorController> HazardKit::Controller(std::string name, const TemplateTuning& animator,
                                                                  bool withJump) {
    auto controller = std::make_shared<engine::AnimatorController>(std::move(name));
    const std::string attack(HazardAnimation::ATTACK);
    const std::string idle(HazardAnimation::IDLE);
    const std::string jump(HazardAnimation::JUMP);
    controller->AddTrigger(attack).AddTrigger(idle);
    if (withJump) {
        controller->AddBool(jump);
    }
    for (const TemplateTuning& state : animator.List("states")) {
        engine::AnimatorState authored;
        // A state without a name counts as Idle, and one without "loop" plays once.
        authored.name = state.String("name", idle);
        authored.length = state.Float("length", 1.0f);
        authored.loop = state.Has("loop") && state.Bool("loop", false);
        if (state.Has("events")) {
            for (const TemplateTuning& event : state.List("events")) {
                authored.events.push_back({event.String("name", ""), event.Float("time", 0.0f), false});
            }
        }
        controller->AddState(std::move(authored));
    }
    // The other transitions start or end at Idle, so without it the controller is returned with
    // its states but with no default state and no transitions.
    if (controller->FindState(idle) < 0) {
        engine::Log::Error(animator.source() + ": the animator '" + controller->name() + "' has no Idle state");
        return controller;
    }
    controller->SetDefaultState(idle);
    using engine::AnimatorCondition;
    if (controller->FindState(attack) >= 0) {
        controller->AddTransition({.from = idle, .to = attack, .conditions = {AnimatorCondition::Trigger(attack)}});
        // Kept in a variable so that the extra condition can join before the transition is handed
        // over. With it, the clip's end alone no longer brings the state back.
        engine::AnimatorTransition back{.from = attack, .to = idle, .hasExitTime = true};
        if (animator.Has("attackEndsOnIdle") && animator.Bool("attackEndsOnIdle", false)) {
            back.conditions.push_back(AnimatorCondition::Trigger(idle));
        }
        controller->AddTransition(std::move(back));
    }
    // Jump is a held boolean, not a trigger: the state lasts while it is true. No transition leads
    // from Attack to Jump, so a jump set during an attack begins after the return to Idle.
    if (withJump && controller->FindState(jump) >= 0) {
        controller->AddTransition({.from = idle, .to = jump, .conditions = {AnimatorCondition::BoolIs(jump, true)}});
        controller->AddTransition({.from = jump, .to = idle, .conditions = {AnimatorCondition::BoolIs(jump, false)}});
    }
    return controller;
}
