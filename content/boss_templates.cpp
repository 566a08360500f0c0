/*
 * Registers the boss templates and the Gorlo shot, with their tuning read once at registration.
 * Register opens the tuning file and calls RegisterOne for each template, which packs the
 * template's section, its outline and, if animated, a controller into a shared Authored. The
 * registered function keeps that data and hands it to a Build function when the template is built.
 * The boss builders start with Body, which adds what the bosses share, and then add their own
 * points, values and event bindings.
 */
#include "content/boss_templates.hpp"

#include "content/hazard_kit.hpp"
#include "content/template_tuning.hpp"

#include "gameplay/bird_boss.hpp"
#include "gameplay/boss_gorlina.hpp"
#include "gameplay/boss_gorlo.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/gorlo_boss_projectile.hpp"
#include "gameplay/hazard_animation.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <memory>
#include <utility>

namespace {

// The data a Build function works from. The animator stays null for a template registered as not
// animated, so the builder of such a template must not use it.
struct Authored {
    TemplateTuning tuning;
    TemplateTuning outline;
    std::shared_ptr<engine::AnimatorController> animator;
};

using Builder = void (*)(engine::SceneObject& root, const Authored& data);

// A template's own outline, or the file's.
TemplateTuning OutlineOf(const TemplateTuning& file, std::string_view section) {
    // The choice is all or nothing: a section with its own "outline" uses that one whole, and
    // values it leaves out are not filled in from the file's outline.
    const TemplateTuning own = file.Section(section);
    return own.Has("outline") ? own.Section("outline") : file.Section("outline");
}

// Ties an animation event to a method of a component. The callback stays with the animator, so it
// holds a Ref and looks the owner up at each event; once the owner is gone the event is dropped
// instead of reaching a dead object.
template <class T>
void Bind(engine::Animator& animator, std::string_view event, T& owner, void (T::*operation)()) {
    engine::Ref<T> target(&owner);
    animator.BindEvent(std::string(event), [target, operation] {
        if (T* live = target.Get()) {
            (live->*operation)();
        }
    });
}

// The root of a boss: layer, trigger, model and the point booster shots aim at.
template <class TBoss>
TBoss& Body(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    root.SetLayer(t.Int("layer", 0));
    HazardKit::Trigger(root, t.Section("trigger"));
    // A section without "parts" still gives a boss with its trigger and attack point, just no
    // model.
    if (t.Has("parts")) {
        HazardKit::Model(root.transform(), t.List("parts"), data.outline);
    }
    auto& boss = root.AddComponent<TBoss>();
    boss.attackPoint = &HazardKit::Point(root.transform(), "AttackPoint", t.Section("attackPoint"));
    return boss;
}

void BuildGorlo(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    auto& boss = Body<BossGorlo>(root, data);
    auto& anim = root.AddComponent<engine::Animator>(data.animator);
    boss.animator = &anim;
    boss.bulletPoint = &HazardKit::Point(root.transform(), "BulletPoint", t.Section("bulletPoint"));
    boss.attackDuration = t.Float("attackDuration", 3.0f);
    boss.durationFollow = t.Float("durationFollow", 2.0f);
    // The damage and the end of the attack are called from here by animation events, so the clip
    // data has to raise events with these names.
    Bind(anim, HazardAnimation::CAUSE_DAMAGE, boss, &BossGorlo::CauseDamage);
    Bind(anim, HazardAnimation::END_ATTACK, boss, &BossGorlo::EndAttack);
}

void BuildBird(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    auto& boss = Body<BirdBoss>(root, data);
    root.AddComponent<engine::Animator>(data.animator);
    boss.speed = t.Float("speed", 3.0f);
    boss.spawnShitPoint = &HazardKit::Point(root.transform(), "SpawnShitPoint", t.Section("spawnShitPoint"));
}

void BuildGorlina(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    auto& boss = Body<BossGorlina>(root, data);
    auto& anim = root.AddComponent<engine::Animator>(data.animator);
    boss.anim = &anim;
    boss.duration = t.Float("duration", 5.0f);
    boss.bombPoint = &HazardKit::Point(root.transform(), "BombPoint", t.Section("bombPoint"));
    boss.bombRotation1 = &HazardKit::Point(root.transform(), "BombRotation1", t.Section("bombRotation1"));
    boss.bombRotation2 = &HazardKit::Point(root.transform(), "BombRotation2", t.Section("bombRotation2"));
    Bind(anim, HazardAnimation::THROW_BOMB, boss, &BossGorlina::ThrowBomb);
}

// Gives the shot the same layer, trigger and optional model as Body gives a boss, but no attack
// point.
void BuildShot(engine::SceneObject& root, const Authored& data) {
    const TemplateTuning& t = data.tuning;
    root.SetLayer(t.Int("layer", 0));
    HazardKit::Trigger(root, t.Section("trigger"));
    if (t.Has("parts")) {
        HazardKit::Model(root.transform(), t.List("parts"), data.outline);
    }
    auto& shot = root.AddComponent<GorloBossProjectile>();
    shot.speed = t.Float("speed", 6.0f);
}

void RegisterOne(std::string name, const TemplateTuning& file, std::string_view section, Builder build,
                 bool animated, bool withJump = false) {
    // Held by a shared pointer, so copies of the registered function share one Authored instead of
    // copying the tuning.
    auto data = std::make_shared<Authored>(Authored{file.Section(section), OutlineOf(file, section), nullptr});
    if (animated) {
        // Has to come before the registration below, which moves the name away.
        data->animator = HazardKit::Controller(name, data->tuning.Section("animator"), withJump);
    }
    engine::Resources::RegisterTemplate(
        engine::Template{std::move(name), [data, build](engine::SceneObject& root) { build(root, *data); }});
}

} // namespace

std::string BossTemplates::BossName(BossType type) {
    return "Boss/" + std::string(ToString(type));
}

std::string BossTemplates::ProjectileName(BossType type) {
    return "BossProjectile/" + std::string(ToString(type));
}

void BossTemplates::Register() {
    HazardKit::LoadMaterials();
    const TemplateTuning file{std::string(TUNING_FILE)};
    RegisterOne(BossName(BossType::Boss_Gorlo), file, "Boss_Gorlo", BuildGorlo, true, true);
    RegisterOne(BossName(BossType::Boss_SkreeBird), file, "Boss_SkreeBird", BuildBird, true);
    RegisterOne(BossName(BossType::Boss_Gorlina), file, "Boss_Gorlina", BuildGorlina, true);
    // The shot is registered under its boss's type but tuned by a section with another name; for
    // the bosses above, the section is named after the type.
    RegisterOne(ProjectileName(BossType::Boss_Gorlo), file, "GorloBossProjectile", BuildShot, false);
}
