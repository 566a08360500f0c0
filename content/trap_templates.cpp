/*
 * Turns the trap data file into registered templates. Register loads the materials and the file,
 * and RegisterOne cuts out one section, prepares its outline and animator controllers, and stores
 * them with a builder function. The builder runs later, on the root of each copy, and reads its
 * values from that shared data rather than from the file. Most builders call Body for the layer,
 * trigger and model, then add the gameplay component and fill in its pointers to child objects.
 * Animator events reach the gameplay code through Bind.
 */
#include "content/trap_templates.hpp"

#include "content/procedural_pose.hpp"

#include "content/hazard_kit.hpp"
#include "content/model_kit.hpp"
#include "content/template_tuning.hpp"

#include "gameplay/bird.hpp"
#include "gameplay/bomb.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/gorlina.hpp"
#include "gameplay/gorlina_projectile.hpp"
#include "gameplay/gorlo.hpp"
#include "gameplay/gorlo_projectile.hpp"
#include "gameplay/hazard_animation.hpp"
#include "gameplay/krompa.hpp"
#include "gameplay/saw.hpp"
#include "gameplay/skree_drop.hpp"
#include "gameplay/zindle.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <memory>
#include <utility>

namespace {

// One template's tuning with the file-wide outline, and the animators it
// shares between its copies.
struct Authored {
    TemplateTuning tuning;
    TemplateTuning outline;
    // Null when the template is registered without an animator; builders that add an Animator need
    // it set.
    std::shared_ptr<engine::AnimatorController> body;
    // A second controller for a separately animated part; of the templates here, Gorlo uses it,
    // for its cannon.
    std::shared_ptr<engine::AnimatorController> part;
};

using Builder = void (*)(engine::SceneObject& root, const Authored& data);

// A template's own outline, or the file's.
TemplateTuning OutlineOf(const TemplateTuning& file, std::string_view section) {
    // The section's outline replaces the file's as a whole. Nothing is merged, so a section that
    // sets one outline key does not inherit the others.
    const TemplateTuning own = file.Section(section);
    return own.Has("outline") ? own.Section("outline") : file.Section("outline");
}

GameEffectType EffectNamed(const TemplateTuning& t, std::string_view key) {
    GameEffectType type = GameEffectType::None;
    // The Has check makes the key optional: an absent one reads as "None" with no error line. A
    // name that does not parse is logged along with the file's path.
    const std::string name = t.Has(key) ? t.String(key, "None") : std::string("None");
    if (!TryParse(name, type)) {
        engine::Log::Error(t.source() + ": '" + name + "' is not an effect kind");
    }
    return type;
}

// The root of a hazard: its layer and trigger, and its model.
void Body(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    root.SetLayer(t.Int("layer", 0));
    HazardKit::Trigger(root, t.Section("trigger"));
    // Parts are optional. List would report a missing key, so it is asked for only when present.
    if (t.Has("parts")) {
        HazardKit::Model(root.transform(), t.List("parts"), data.outline);
    }
}

// A child holding its own part of the model (and, with an animator, the
// animator posing that part).
engine::SceneObject& Limb(engine::SceneObject& root, std::string name, const TemplateTuning& limb,
                          const TemplateTuning& outline) {
    // The child is placed first and its parts are built under it, so moving the child moves that
    // piece of the model.
    engine::Transform& t = HazardKit::Point(root.transform(), std::move(name), limb);
    if (limb.Has("parts")) {
        HazardKit::Model(t, limb.List("parts"), outline);
    }
    return t.gameObject();
}

// Swings one limb from the trap's animator state (attacks and wing beats);
// the trap's root stays where its own motion puts it.
void Pose(engine::SceneObject& root, engine::Animator& animator, engine::SceneObject& limb, ProceduralPose::Role role) {
    // The pose component goes on the root but moves the limb alone. It keeps a plain pointer to
    // the animator, which the callers also put on the root.
    auto& pose = root.AddComponent<ProceduralPose>();
    pose.animator = &animator;
    pose.AddLimb(limb.transform(), role, 0.0f);
}

// Connects a named animator event to a method of the owner. The handler holds a Ref and looks it
// up at each event, so an event that comes after the owner is gone does nothing.
template <class T>
void Bind(engine::Animator& animator, std::string_view event, T& owner, void (T::*operation)()) {
    engine::Ref<T> target(&owner);
    animator.BindEvent(std::string(event), [target, operation] {
        if (T* live = target.Get()) {
            (live->*operation)();
        }
    });
}

// Uses two animators, one on the body and one on the cannon. The body's event calls CannonAttack
// and the cannon's event calls Fire, so both controllers must carry their event for both steps to
// happen.
void BuildGorlo(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    Body(root, data);
    auto& gorlo = root.AddComponent<Gorlo>();
    gorlo.duration = t.Float("firstAttackTime", 0.0f);
    engine::SceneObject& body = Limb(root, "Body", t.Section("body"), data.outline);
    auto& bodyAnim = body.AddComponent<engine::Animator>(data.body);
    engine::SceneObject& cannon = Limb(root, "Cannon", t.Section("cannon"), data.outline);
    auto& cannonAnim = cannon.AddComponent<engine::Animator>(data.part);
    gorlo.gorloAnim = &bodyAnim;
    gorlo.cannonAnim = &cannonAnim;
    // This point and the effect point hang from the root, not from the cannon, so the cannon's
    // animation does not shift them.
    gorlo.projectilePos = &HazardKit::Point(root.transform(), "ProjectilePos", t.Section("projectilePos"));
    gorlo.effectPoint = &HazardKit::Point(root.transform(), "EffectPoint", t.Section("effectPoint"));
    Bind(bodyAnim, HazardAnimation::CANNON_ATTACK, gorlo, &Gorlo::CannonAttack);
    Bind(cannonAnim, HazardAnimation::FIRE, gorlo, &Gorlo::Fire);
}

void BuildGorlina(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    Body(root, data);
    auto& gorlina = root.AddComponent<Gorlina>();
    auto& anim = root.AddComponent<engine::Animator>(data.body);
    gorlina.anim = &anim;
    // The sack is the only limb posed here; the bomb points below are children of the root and
    // stay still while it swings.
    Pose(root, anim, Limb(root, "Sack", t.Section("sack"), data.outline), ProceduralPose::Role::Weapon);
    gorlina.bombPoint = &HazardKit::Point(root.transform(), "BombPoint", t.Section("bombPoint"));
    gorlina.bombRotation = &HazardKit::Point(root.transform(), "BombRotation", t.Section("bombRotation"));
    Bind(anim, HazardAnimation::THROW_BOMB, gorlina, &Gorlina::ThrowBomb);
}

void BuildKrompa(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    Body(root, data);
    auto& krompa = root.AddComponent<Krompa>();
    auto& anim = root.AddComponent<engine::Animator>(data.body);
    krompa.anim = &anim;
    engine::SceneObject& arm = Limb(root, "SawArm", t.Section("sawArm"), data.outline);
    Pose(root, anim, arm, ProceduralPose::Role::Weapon);
    // A child of the arm, so it follows the swing, while SawPos and SawRot below belong to the
    // root and do not.
    krompa.sawView = &Limb(arm, "SawView", t.Section("sawView"), data.outline);
    krompa.sawPos = &HazardKit::Point(root.transform(), "SawPos", t.Section("sawPos"));
    krompa.sawRot = &HazardKit::Point(root.transform(), "SawRot", t.Section("sawRot"));
    krompa.sawTrackHeight = t.Float("sawTrackHeight", 0.5f);
    Bind(anim, HazardAnimation::SPAWN_SAW, krompa, &Krompa::SpawnSaw);
}

// The wings are posed from the animator on the root. No animator event is bound here, unlike in
// the throwing traps.
void BuildBird(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    Body(root, data);
    auto& bird = root.AddComponent<Bird>();
    auto& anim = root.AddComponent<engine::Animator>(data.body);
    Pose(root, anim, Limb(root, "Wings", t.Section("wings"), data.outline), ProceduralPose::Role::Wing);
    bird.spawnPoint = &HazardKit::Point(root.transform(), "SpawnPoint", t.Section("spawnPoint"));
}

// Needs no child points or limbs: the component and its animator sit side by side on the root.
void BuildZindle(engine::SceneObject& root, const Authored& data) {
    Body(root, data);
    root.AddComponent<Zindle>();
    root.AddComponent<engine::Animator>(data.body);
}

void BuildGorloShot(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    Body(root, data);
    auto& shot = root.AddComponent<GorloProjectile>();
    shot.speed = t.Float("speed", 6.0f);
    // Optional in the data; without it the shot has the effect type None.
    shot.effectType = EffectNamed(t, "effectType");
}

void BuildBomb(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    Body(root, data);
    auto& bomb = root.AddComponent<Bomb>();
    bomb.speed = t.Float("speed", 5.0f);
    bomb.maxNumOfBouncing = t.Int("maxNumOfBouncing", 3);
    // The fallback 1 << 3 is 8, a mask holding layer 3 alone. It applies when the list is missing;
    // an empty list in the data gives a mask with no layers.
    bomb.wallBoucing = t.Mask("wallBoucing", 1 << 3);
    // The bomb carries two gameplay components on the same root, both added after Body has set up
    // its trigger.
    root.AddComponent<GorlinaProjectile>();
}

void BuildSaw(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    Body(root, data);
    auto& saw = root.AddComponent<Saw>();
    // The fallback ends lie at the same height, 10 units apart along x.
    saw.point1 = t.Vector("point1", {-5.0f, -3.0f, 0.0f});
    saw.point2 = t.Vector("point2", {5.0f, -3.0f, 0.0f});
    saw.duration = t.Float("duration", 2.5f);
    saw.maxNumOfMove = t.Int("maxNumOfMove", 3);
    saw.jumpForce = t.Float("jumpForce", 1.0f);
    saw.jumpDuration = t.Float("jumpDuration", 5.0f);
    root.AddComponent<engine::Animator>(data.body);
}

void BuildDrop(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    Body(root, data);
    auto& drop = root.AddComponent<SkreeDrop>();
    drop.speed = t.Float("speed", 7.0f);
    drop.effectType = EffectNamed(t, "effectType");
}

// The flash is given back by its Gorlo, so it has no timer of its own.
void BuildFlash(engine::SceneObject& root, const Authored& data) {
    // Body is not called, so the flash gets no layer or trigger from the data and is purely
    // something to look at.
    const TemplateTuning& t = data.tuning;
    if (t.Has("parts")) {
        // Passes an empty outline instead of the shared one. It still carries the source, so
        // errors name the right file.
        HazardKit::Model(root.transform(), t.List("parts"), TemplateTuning(t.source(), nlohmann::json::object()));
    }
    if (t.Has("particles")) {
        root.AddComponent<engine::ParticleSystem>(ModelKit::Particles(t.Section("particles")));
    }
}

void RegisterOne(std::string name, const TemplateTuning& file, std::string_view section, Builder build,
                 const char* bodyAnimator = nullptr, const char* partAnimator = nullptr) {
    // Held by a shared pointer because the build function below captures it: all copies of the
    // template, and any copies of the function, use one set of data and controllers.
    auto data = std::make_shared<Authored>(Authored{file.Section(section), OutlineOf(file, section), nullptr, nullptr});
    if (bodyAnimator != nullptr) {
        // Controllers are named after the template, as in "Trap/<kind>", with "/cannonAnimator"
        // added for the cannon's. Both must be made before name is moved away below.
        data->body = HazardKit::Controller(name, data->tuning.Section(bodyAnimator));
    }
    if (partAnimator != nullptr) {
        data->part = HazardKit::Controller(name + "/" + partAnimator, data->tuning.Section(partAnimator));
    }
    engine::Resources::RegisterTemplate(
        engine::Template{std::move(name), [data, build](engine::SceneObject& root) { build(root, *data); }});
}

} // namespace

// The three name functions differ in their prefix, so a trap, its projectile and its effect can
// share one kind without replacing each other. Registration uses them too, so code that looks a
// template up should call them rather than spell out the name.
std::string TrapTemplates::TrapName(TrapType type) {
    return "Trap/" + std::string(ToString(type));
}

std::string TrapTemplates::ProjectileName(TrapType type) {
    return "Projectile/" + std::string(ToString(type));
}

std::string TrapTemplates::EffectName(TrapType type) {
    return "TrapEffect/" + std::string(ToString(type));
}

void TrapTemplates::Register() {
    // Comes first so that the materials are in place before any template can be built.
    HazardKit::LoadMaterials();
    // Needed only during registration: each section is copied out, so the templates do not depend
    // on this object afterwards.
    const TemplateTuning file{std::string(TUNING_FILE)};
    RegisterOne(TrapName(TrapType::Gorlo), file, "Gorlo", BuildGorlo, "bodyAnimator", "cannonAnimator");
    RegisterOne(TrapName(TrapType::Gorlina), file, "Gorlina", BuildGorlina, "animator");
    RegisterOne(TrapName(TrapType::Krompa), file, "Krompa", BuildKrompa, "animator");
    RegisterOne(TrapName(TrapType::SkreeBird), file, "SkreeBird", BuildBird, "animator");
    RegisterOne(TrapName(TrapType::Zindle), file, "Zindle", BuildZindle, "animator");
    // Projectiles are registered under the kind of the trap that fires them, while the section has
    // its own name: "SkreeDrop" becomes the projectile of SkreeBird. Zindle gets no projectile,
    // and only Gorlo gets an effect.
    RegisterOne(ProjectileName(TrapType::Gorlo), file, "GorloProjectile", BuildGorloShot);
    RegisterOne(ProjectileName(TrapType::Gorlina), file, "Bomb", BuildBomb);
    RegisterOne(ProjectileName(TrapType::Krompa), file, "Saw", BuildSaw, "animator");
    RegisterOne(ProjectileName(TrapType::SkreeBird), file, "SkreeDrop", BuildDrop);
    RegisterOne(EffectName(TrapType::Gorlo), file, "GorloFlash", BuildFlash);
}
