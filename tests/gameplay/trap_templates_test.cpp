/*
 * Checks the templates from which traps, bosses and their projectiles are built, rather than how
 * they behave in play. One test compares the object pool's lists with the templates loaded by
 * name. The other two instantiate templates one at a time and look at their components, named
 * parts, materials and attack clips, using the fixture's small search helpers. Each case in those
 * loops destroys its copy before the next is built.
 */
#include "hazard_world.hpp"

#include "content/boss_templates.hpp"
#include "content/trap_templates.hpp"

#include "gameplay/bird.hpp"
#include "gameplay/bird_boss.hpp"
#include "gameplay/bomb.hpp"
#include "gameplay/boss_gorlina.hpp"
#include "gameplay/boss_gorlo.hpp"
#include "gameplay/gorlina.hpp"
#include "gameplay/gorlo.hpp"
#include "gameplay/gorlo_boss_projectile.hpp"
#include "gameplay/gorlo_projectile.hpp"
#include "gameplay/krompa.hpp"
#include "gameplay/saw.hpp"
#include "gameplay/skree_drop.hpp"
#include "gameplay/zindle.hpp"

#include "engine/animation/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/materials.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/resources.hpp"

#include <algorithm>
#include <functional>
#include <set>

namespace hazardtest {
namespace {

class HazardTemplatesTest : public HazardWorld {
protected:
    // Loads a template by name and returns a fresh copy of it. An unknown name is recorded as a
    // failure and gives null, so callers assert on the result before using it. The caller also has
    // to destroy the copy.
    engine::SceneObject* Build(const std::string& name) {
        const engine::Template* source = engine::Resources::LoadTemplate(name);
        EXPECT_NE(source, nullptr) << name;
        return source != nullptr ? engine::Instantiate(*source) : nullptr;
    }

    static std::set<std::string> Materials(const engine::SceneObject& root) {
        std::vector<engine::MeshRenderer*> renderers;
        root.GetComponentsInChildren(renderers, true);
        std::set<std::string> names;
        for (const engine::MeshRenderer* r : renderers) {
            // Only a renderer's first material is taken, so each renderer needs at least one. The
            // set drops repeats, which is why a count of 1 later means present, not used once.
            names.insert(r->materials.front().name);
        }
        return names;
    }

    static bool HasPart(const engine::SceneObject& root, std::string_view name) {
        std::vector<engine::Transform*> all;
        root.GetComponentsInChildren(all, true);
        return std::any_of(all.begin(), all.end(), [name](engine::Transform* t) {
            // A part matches when its name merely contains the text, so a side or a number added
            // to a part's name does not matter.
            return t->gameObject().name.find(name) != std::string::npos;
        });
    }

    // The clip event's time in seconds in `state`, or -1.
    static float EventTime(const engine::Animator& animator, std::string_view state, std::string_view event) {
        // The animator must have a controller, since it is used without a test.
        const engine::AnimatorController* c = animator.controller();
        const int index = c->FindState(state);
        // An unknown state and an event that the state lacks both give -1, which no authored time
        // can equal, so callers can test for a value above 0.
        if (index < 0) {
            return -1.0f;
        }
        const engine::AnimatorState& authored = c->states()[static_cast<size_t>(index)];
        for (const engine::AnimationEvent& e : authored.events) {
            if (e.name == event) {
                return e.time;
            }
        }
        return -1.0f;
    }
};

TEST_F(HazardTemplatesTest, ThePoolHoldsEveryHazardTemplate) {
    BuildScene();
    const ObjectPool& pool = Pool();
    for (int k = static_cast<int>(TrapType::Gorlo); k < TRAP_TYPE_COUNT; ++k) {
        const auto kind = static_cast<TrapType>(k);
        SCOPED_TRACE(ToString(kind));
        // Compares addresses, not contents: the pool has to hold the very template that loading by
        // name returns.
        EXPECT_EQ(pool.traps.at(static_cast<size_t>(k)), engine::Resources::LoadTemplate(TrapTemplates::TrapName(kind)));
        // Zindle is left out because no projectile is expected for it.
        if (kind != TrapType::Zindle) {
            EXPECT_EQ(pool.Projectiles.at(static_cast<size_t>(k)),
                      engine::Resources::LoadTemplate(TrapTemplates::ProjectileName(kind)));
        }
    }
    EXPECT_NE(pool.trapEffects.at(static_cast<size_t>(TrapType::Gorlo)), nullptr);
    // Boss values index bossList directly, as trap values do for traps. The count starts at
    // Boss_SkreeBird, so lower slots are not checked.
    for (int b = static_cast<int>(BossType::Boss_SkreeBird); b < BOSS_TYPE_COUNT; ++b) {
        EXPECT_EQ(pool.bossList.at(static_cast<size_t>(b)),
                  engine::Resources::LoadTemplate(BossTemplates::BossName(static_cast<BossType>(b))));
    }
    EXPECT_NE(pool.bossProjectiles.at(static_cast<size_t>(BossType::Boss_Gorlo)), nullptr);
}

TEST_F(HazardTemplatesTest, EachHazardHasItsBehaviourTriggerOutlineAndSilhouette) {
    BuildScene();
    struct Case {
        std::string name;
        // Each case stores a generic lambda that looks for one component type. The pointer it
        // returns turns into true when the component is there and false when it is null.
        std::function<bool(engine::SceneObject&)> isKind;
        const char* signature; // the part that sets the kind's silhouette apart
    };
    // The template keyword is needed in these lambdas because the type of o is only known once
    // they are instantiated. Without it the compiler would read the angle bracket after
    // GetComponent as a comparison.
    const Case cases[] = {
        {TrapTemplates::TrapName(TrapType::Gorlo), [](auto& o) { return o.template GetComponent<Gorlo>(); }, "Cannon"},
        {TrapTemplates::TrapName(TrapType::Gorlina), [](auto& o) { return o.template GetComponent<Gorlina>(); }, "Sack"},
        {TrapTemplates::TrapName(TrapType::Krompa), [](auto& o) { return o.template GetComponent<Krompa>(); }, "SawArm"},
        {TrapTemplates::TrapName(TrapType::SkreeBird), [](auto& o) { return o.template GetComponent<Bird>(); }, "Wing"},
        {TrapTemplates::TrapName(TrapType::Zindle), [](auto& o) { return o.template GetComponent<Zindle>(); }, "Spike"},
        {TrapTemplates::ProjectileName(TrapType::Gorlo), [](auto& o) { return o.template GetComponent<GorloProjectile>(); }, "Ball"},
        {TrapTemplates::ProjectileName(TrapType::Gorlina), [](auto& o) { return o.template GetComponent<Bomb>(); }, "Spark"},
        {TrapTemplates::ProjectileName(TrapType::Krompa), [](auto& o) { return o.template GetComponent<Saw>(); }, "Tooth"},
        {TrapTemplates::ProjectileName(TrapType::SkreeBird), [](auto& o) { return o.template GetComponent<SkreeDrop>(); }, "Drop"},
        {BossTemplates::BossName(BossType::Boss_Gorlo), [](auto& o) { return o.template GetComponent<BossGorlo>(); }, "Barrel"},
        {BossTemplates::BossName(BossType::Boss_SkreeBird), [](auto& o) { return o.template GetComponent<BirdBoss>(); }, "Wing"},
        {BossTemplates::BossName(BossType::Boss_Gorlina), [](auto& o) { return o.template GetComponent<BossGorlina>(); }, "Sack"},
        {BossTemplates::ProjectileName(BossType::Boss_Gorlo), [](auto& o) { return o.template GetComponent<GorloBossProjectile>(); }, "Ball"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* copy = Build(c.name);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(c.isKind(*copy));
        // The collider is looked up on the root object itself, so one sitting only on a child part
        // would not satisfy this.
        const engine::Collider* trigger = copy->GetComponent<engine::Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_TRUE(HasPart(*copy, c.signature));
        const std::set<std::string> materials = Materials(*copy);
        EXPECT_EQ(materials.count("hazard_outline"), 1u);
        // Whatever hurts is painted saturated red-orange.
        const bool redOrange = std::any_of(materials.begin(), materials.end(), [](const std::string& m) {
            const engine::Color color = engine::Materials::Get(m).color;
            // All three limits must hold for one and the same material. A colour of (1.0, 0.5,
            // 0.2) passes, while the yellow (1.0, 0.8, 0.1) fails on green.
            return color.r >= 0.85f && color.g <= 0.55f && color.b <= 0.3f;
        });
        EXPECT_TRUE(redOrange);
        engine::Destroy(copy);
    }
}

TEST_F(HazardTemplatesTest, TheAttackClipsCarryTheirEvents) {
    BuildScene();
    struct Case {
        std::string name;
        std::string animatorObject; // "" for the root
        std::string event;
    };
    // The Gorlo trap appears twice because its attack events are spread over two animators, one on
    // the body and one on the cannon. The rows with an empty object name use the animator on the
    // root.
    const Case cases[] = {
        {TrapTemplates::TrapName(TrapType::Gorlo), "Body", "CannonAttack"},
        {TrapTemplates::TrapName(TrapType::Gorlo), "Cannon", "Fire"},
        {TrapTemplates::TrapName(TrapType::Gorlina), "", "ThrowBomb"},
        {TrapTemplates::TrapName(TrapType::Krompa), "", "SpawnSaw"},
        {BossTemplates::BossName(BossType::Boss_Gorlo), "", "CauseDamage"},
        {BossTemplates::BossName(BossType::Boss_Gorlo), "", "EndAttack"},
        {BossTemplates::BossName(BossType::Boss_Gorlina), "", "ThrowBomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.event);
        engine::SceneObject* copy = Build(c.name);
        ASSERT_NE(copy, nullptr);
        // A child named in the table has to exist in the copy, because the result of Find is used
        // at once without a test for null.
        engine::SceneObject* holder =
            c.animatorObject.empty() ? copy : &copy->transform().Find(c.animatorObject)->gameObject();
        const engine::Animator* animator = holder->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const float at = EventTime(*animator, "Attack", c.event);
        // The event must lie strictly inside the clip. A time of 0, a time equal to the clip's
        // length and the -1 for a missing event all fail one of the two checks.
        EXPECT_GT(at, 0.0f);
        EXPECT_LT(at, animator->controller()->states()[static_cast<size_t>(
                                                       animator->controller()->FindState("Attack"))].length);
        engine::Destroy(copy);
    }
    // The Gorlo boss's attack ends after its fan has left.
    engine::SceneObject* boss = Build(BossTemplates::BossName(BossType::Boss_Gorlo));
    const engine::Animator& animator = *boss->GetComponent<engine::Animator>();
    // A missing CauseDamage would give -1 and satisfy this comparison, but the loop above has
    // already required both events to have times above 0.
    EXPECT_LT(EventTime(animator, "Attack", "CauseDamage"), EventTime(animator, "Attack", "EndAttack"));
}

} // namespace
} // namespace hazardtest
