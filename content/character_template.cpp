/*
 * Builds the player character from tuning data and registers it as a template. Registering reads
 * the tuning once, derives one animator controller from it and stores both in shared data that the
 * template's build callback holds, so characters built by that callback use the same controller.
 * Building adds the components first, then the model parts, and finally connects them through
 * pointers and callbacks. Values missing from the tuning fall back to the defaults written beside
 * each read.
 */
#include "content/character_template.hpp"

#include "content/model_kit.hpp"
#include "content/procedural_pose.hpp"
#include "content/template_tuning.hpp"

#include "gameplay/animation_parameter.hpp"
#include "gameplay/content_enums.hpp"
#include "gameplay/input_reader.hpp"
#include "gameplay/player_action_control.hpp"
#include "gameplay/player_controller.hpp"
#include "gameplay/player_outfit.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <string>
#include <vector>

namespace {

// Ground: the floor and walls (3) and the platform under the player (12).
constexpr int DEFAULT_GROUND_MASK = (1 << 3) | (1 << 12);
// Every platform, solid or not.
constexpr int DEFAULT_PLATFORM_MASK = (1 << 12) | (1 << 14);

// Held through a shared pointer by the build callback, so the tuning and the controller stay alive
// for as long as the callback does.
struct CharacterData {
    TemplateTuning tuning;
    std::shared_ptr<engine::AnimatorController> controller;
};

// Makes one part per entry, in list order, and appends to whichever lists are given without
// clearing them first. An empty `parts` makes nothing. Fields left out of an entry give an
// unrotated Box called "Part" at the parent's origin, with scale one.
void AddPartsImpl(engine::Transform& parent, const std::vector<TemplateTuning>& parts,
                  PlayerOutfit::RendererList* renderers, PlayerOutfit::ObjectList* objects) {
    for (const TemplateTuning& part : parts) {
        engine::SceneObject* made =
            ModelKit::Part(parent, part.String("name", "Part"), ModelKit::KindNamed(part.String("primitive", "Box")),
                           part.Vector("position", engine::Vector3::zero()),
                           part.Vector("scale", engine::Vector3::one()), part.String("material", ""),
                           part.Has("euler") ? part.Vector("euler", engine::Vector3::zero()) : engine::Vector3::zero());
        if (renderers != nullptr) {
            renderers->emplace_back(made->GetComponent<engine::MeshRenderer>());
        }
        if (objects != nullptr) {
            objects->emplace_back(made);
        }
    }
}

// Makes an empty marker object under the root. Position and rotation are set after parenting and
// are local, so the marker moves with the character.
engine::Transform& Child(engine::SceneObject& root, std::string name, engine::Vector3 localPosition,
                         engine::Vector3 localEuler = engine::Vector3::zero()) {
    engine::SceneObject* child = engine::SceneObject::Create(std::move(name), &root.transform());
    child->transform().SetLocalPosition(localPosition);
    child->transform().SetLocalEulerAngles(localEuler);
    return child->transform();
}

// Order matters here: the components and objects must exist before their addresses can be stored
// in the pose, the outfit and the player controller.
void Build(engine::SceneObject& root, const CharacterData& data) {
    const TemplateTuning& t = data.tuning;
    root.tag = "Player";

    const TemplateTuning moverTuning = t.Section("mover");
    // By default the centre is at 0.6, half the height of 1.2, so the root's origin lies at the
    // mover's bottom end. Tuning that changes the height should move the centre with it, or the
    // feet leave the origin.
    auto& mover = root.AddComponent<engine::CharacterMover>(moverTuning.Vector("center", {0.0f, 0.6f, 0.0f}),
                                                            moverTuning.Float("radius", 0.4f),
                                                            moverTuning.Float("height", 1.2f));
    mover.SetSkinWidth(moverTuning.Float("skinWidth", 0.05f));
    auto& input = root.AddComponent<InputReader>();
    auto& animator = root.AddComponent<engine::Animator>(data.controller);
    auto& control = root.AddComponent<PlayerActionControl>();
    control.animator = &animator;
    auto& outfit = root.AddComponent<PlayerOutfit>();
    auto& player = root.AddComponent<PlayerController>();

    // Parent of the body parts and accessories, and the transform that both the pose and the
    // player controller receive as the model. The shield and the marker points hang from the root
    // instead, so moving the model alone leaves them in place.
    engine::SceneObject* mesh = engine::SceneObject::Create("Mesh", &root.transform());
    const TemplateTuning model = t.Section("model");
    // The first four lists collect renderers and the last two collect whole objects, matching the
    // type of the outfit field each one fills.
    AddPartsImpl(mesh->transform(), model.List("upper"), &outfit.upperAliveMesh, nullptr);
    AddPartsImpl(mesh->transform(), model.List("lower"), &outfit.lowerAliveMesh, nullptr);
    AddPartsImpl(mesh->transform(), model.List("dead"), &outfit.deadMesh, nullptr);
    AddPartsImpl(mesh->transform(), model.List("deadUpper"), &outfit.deadUpperMesh, nullptr);
    AddPartsImpl(mesh->transform(), model.List("deadOnly"), nullptr, &outfit.deadObjects);
    AddPartsImpl(mesh->transform(), model.List("alive"), nullptr, &outfit.aliveObjects);
    // A new character starts with its alive look: everything in the three dead lists is switched
    // off, while the alive parts keep the active state they were made with.
    for (const auto& dead : outfit.deadMesh) {
        dead->gameObject().SetActive(false);
    }
    for (const auto& dead : outfit.deadUpperMesh) {
        dead->gameObject().SetActive(false);
    }
    for (const auto& dead : outfit.deadObjects) {
        dead->SetActive(false);
    }

    // Running, jumping, dying and winning read from the limbs' motion.
    auto& pose = root.AddComponent<ProceduralPose>();
    pose.animator = &animator;
    pose.model = &mesh->transform();
    // These names must match part names in the tuning's model lists. The lookup has to come after
    // the parts are made; a name that is not found is skipped and that limb is not added to the
    // pose.
    const std::pair<const char*, ProceduralPose::Role> limbs[] = {{"ArmLeft", ProceduralPose::Role::ArmLeft},
                                                                  {"ArmRight", ProceduralPose::Role::ArmRight},
                                                                  {"LegLeft", ProceduralPose::Role::LegLeft},
                                                                  {"LegRight", ProceduralPose::Role::LegRight}};
    for (const auto& [name, role] : limbs) {
        if (engine::Transform* limb = mesh->transform().Find(name)) {
            pose.AddLimb(*limb, role);
        }
    }

    const TemplateTuning accessories = t.Section("accessories");
    // One slot per skin, indexed by the enum's value. Sized before the loop because each pass
    // holds a reference into the vector, which a later resize could invalidate.
    outfit.accessories.resize(IMPOSTER_SKIN_TYPE_COUNT);
    for (int skin = 0; skin < IMPOSTER_SKIN_TYPE_COUNT; ++skin) {
        // The skin's text name is the key of its list in the tuning, so renaming a skin means
        // renaming that key too.
        const std::string skinName(ToString(static_cast<ImposterSkinType>(skin)));
        PlayerOutfit::ObjectList& worn = outfit.accessories[static_cast<size_t>(skin)];
        AddPartsImpl(mesh->transform(), accessories.List(skinName), nullptr, &worn);
        // Accessories for all skins are made up front and hidden, so a fresh character wears none
        // until a slot is switched on.
        for (const auto& object : worn) {
            object->SetActive(false);
        }
    }

    const TemplateTuning shieldTuning = t.Section("shield");
    engine::SceneObject* shield =
        ModelKit::Part(root.transform(), "Shield", engine::PrimitiveKind::Sphere,
                       shieldTuning.Vector("position", {0.0f, 0.62f, 0.0f}),
                       shieldTuning.Vector("scale", {1.7f, 1.7f, 1.7f}), shieldTuning.String("material", "shield_bubble"));
    shield->SetActive(false);

    // Pitched down so its forward points at the floor.
    engine::Transform& rayOrigin = Child(root, "RayOrigin", t.Vector("rayOrigin", {0.0f, 0.05f, 0.0f}), {90.0f, 0.0f, 0.0f});
    engine::Transform& groundCheck = Child(root, "GroundCheck", t.Vector("checkGroundPoint", {0.0f, 0.05f, 0.0f}));
    engine::Transform& bloodPoint = Child(root, "BloodPoint", t.Vector("bloodPoint", {0.0f, 0.02f, 0.0f}));

    player.input = &input;
    player.characterController = &mover;
    player.playerActionControl = &control;
    player.playerOutfit = &outfit;
    player.model = &mesh->transform();
    player.bloodTrans = &bloodPoint;
    player.mesh = mesh;
    // Holds a Ref and checks it on each landing, so the callback does nothing once the pose is
    // gone.
    player.onLanded = [squash = engine::Ref<ProceduralPose>(&pose)] {
        if (ProceduralPose* p = squash.Get()) {
            p->Squash();
        }
    };
    player.shield = shield;
    player.rayTransform = &rayOrigin;
    player.speed = t.Float("speed", 6.0f);
    player.jumpHeigh = t.Float("jumpHeigh", 12.0f);
    // The fallback is negative, so a value in the tuning needs its minus sign as well.
    player.gravity = t.Float("gravity", -9.0f);
    // Masks carry one bit per layer. The ground default is 8 + 4096 = 4104 and the platform
    // default is 4096 + 16384 = 20480; layer 12 is in both.
    player.ground = t.Mask("ground", DEFAULT_GROUND_MASK);
    player.platformTrigger = t.Mask("platformTrigger", DEFAULT_PLATFORM_MASK);
    player.checkGroundPoint = &groundCheck;
    player.checkGroundRadius = t.Float("checkGroundRadius", 0.15f);
    player.rayDistance = t.Float("rayDistance", 1.0f);

    // The three handlers below each copy this Ref and check it before calling the player. Their
    // names must match the event names authored on the animator states in the tuning, or the event
    // does not reach its handler.
    engine::Ref<PlayerController> owner(&player);
    animator.BindEvent("SpawnSoulEffect", [owner] {
        if (owner) {
            owner->SpawnSoulEffect();
        }
    });
    animator.BindEvent("SpawnBloodEffect", [owner] {
        if (owner) {
            owner->SpawnBloodEffect();
        }
    });
    animator.BindEvent("EnableCC", [owner] {
        if (owner) {
            owner->EnableCC();
        }
    });
}

} // namespace

void CharacterTemplate::AddParts(engine::Transform& parent, const std::vector<TemplateTuning>& parts,
                                 PlayerOutfit::RendererList* renderers, PlayerOutfit::ObjectList* objects) {
    AddPartsImpl(parent, parts, renderers, objects);
}

// Parameters and states are added before the transitions that refer to them by name. States and
// their events come from data, but the transitions are fixed here, so the data must supply states
// with the names used below.
std::shared_ptr<engine::AnimatorController> CharacterTemplate::BuildController(const TemplateTuning& tuning) {
    auto controller = std::make_shared<engine::AnimatorController>("Player");
    controller->AddBool(std::string(AnimationParameter::Run))
        .AddTrigger(std::string(AnimationParameter::Die))
        .AddTrigger(std::string(AnimationParameter::Idle))
        .AddTrigger(std::string(AnimationParameter::Win))
        .AddTrigger(std::string(AnimationParameter::Attack))
        .AddTrigger(std::string(AnimationParameter::Falling))
        .AddTrigger(std::string(AnimationParameter::Jump));
    for (const TemplateTuning& state : tuning.List("states")) {
        engine::AnimatorState authored;
        authored.name = state.String("name", "Idle");
        authored.length = state.Float("length", 1.0f);
        authored.loop = state.Bool("loop", false);
        for (const TemplateTuning& event : state.List("events")) {
            authored.events.push_back({event.String("name", ""), event.Float("time", 0.0f), false});
        }
        controller->AddState(std::move(authored));
    }
    // Missing states are reported by the controller when a transition names them.
    controller->SetDefaultState(AnimationParameter::Idle);
    using engine::AnimatorCondition;
    const std::string run(AnimationParameter::Run);
    controller->AddTransition({.from = "Idle", .to = "Run", .conditions = {AnimatorCondition::BoolIs(run, true)}});
    controller->AddTransition({.from = "Run", .to = "Idle", .conditions = {AnimatorCondition::BoolIs(run, false)}});
    // Each trigger's name is also the name of its target state. Die, Win and Falling have no exit
    // of their own, so they hold until another of these triggers fires.
    for (std::string_view trigger : {AnimationParameter::Die, AnimationParameter::Win, AnimationParameter::Falling,
                                     AnimationParameter::Idle, AnimationParameter::Attack}) {
        // Into itself too: a trigger left unused would fire its state later,
        // after the character has moved on (a death replayed after a respawn).
        controller->AddAnyStateTransition(
            {.to = std::string(trigger), .conditions = {AnimatorCondition::Trigger(std::string(trigger))}});
    }
    // No condition is set, so Attack returns to Idle on exit time alone, without a trigger.
    controller->AddTransition({.from = "Attack", .to = "Idle", .hasExitTime = true});
    return controller;
}

const engine::Template* CharacterTemplate::Register() {
    ModelKit::LoadMaterials();
    auto data = std::make_shared<CharacterData>(
        CharacterData{TemplateTuning(std::string(TUNING_FILE)), nullptr});
    // Filled in before registration, so no character is built with a null controller. It needs the
    // tuning already stored in `data`, which is why it starts out null.
    data->controller = BuildController(data->tuning.Section("animator"));
    engine::Resources::RegisterTemplate(
        engine::Template{std::string(NAME), [data](engine::SceneObject& root) { Build(root, *data); }});
    return engine::Resources::LoadTemplate(NAME);
}
