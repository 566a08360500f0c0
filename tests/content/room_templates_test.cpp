/*
 * Instantiates the character, diamond, effect and saucer templates and checks that each copy has
 * the components, references and tuning values its gameplay code reads. SetUp registers the
 * templates, after which tests load them by name through Make or, for the pool, build a whole
 * room. Many checks tie an enum to a table: skins, effects, traps and bosses are used as indices,
 * so the lists must be as long as the enum. A memory log catches errors and warnings raised on the
 * way.
 */
#include "content/character_template.hpp"
#include "content/diamond_template.hpp"
#include "content/effect_templates.hpp"
#include "content/model_kit.hpp"
#include "content/room_builder.hpp"
#include "content/ufo_template.hpp"

#include "gameplay/animation_parameter.hpp"
#include "gameplay/booster_bullet.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/effect_destroy.hpp"
#include "gameplay/input_reader.hpp"
#include "gameplay/material_collection.hpp"
#include "gameplay/content_tables.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/player_action_control.hpp"
#include "gameplay/player_controller.hpp"
#include "gameplay/player_outfit.hpp"
#include "gameplay/ufo.hpp"

#include "engine/animation/animator.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/materials.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class RoomTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine({.logSink = log});
        RoomBuilder::RegisterTemplates();
    }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        engine::Engine::Instance().Reset();
    }
    // Returns a new object on each call, or null when no template has that name. Callers that look
    // into the result rely on the name being registered.
    engine::SceneObject* Make(std::string_view name) {
        const engine::Template* t = engine::Resources::LoadTemplate(name);
        return t != nullptr ? engine::Instantiate(*t) : nullptr;
    }

    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

TEST_F(RoomTemplatesTest, TheTemplatesAreReadWithoutAProblem) {
    for (std::string_view name : {CharacterTemplate::NAME, DiamondTemplate::NAME, UfoTemplate::NAME}) {
        ASSERT_NE(Make(name), nullptr) << name;
    }
    // Starts at 1 because the effect at index 0 has no template; the pool test expects a null
    // entry there.
    for (int i = 1; i < GAME_EFFECT_TYPE_COUNT; ++i) {
        ASSERT_NE(Make(EffectTemplates::NameOf(static_cast<GameEffectType>(i))), nullptr);
    }
    // Checked after the instantiations above, so complaints from making the objects are counted
    // along with those from registering the templates.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0) << "every material the models name is authored";
}

TEST_F(RoomTemplatesTest, TheCharacterCarriesItsPartsAndTuning) {
    engine::SceneObject* body = Make(CharacterTemplate::NAME);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->tag, "Player");
    PlayerController* player = body->GetComponent<PlayerController>();
    ASSERT_NE(player, nullptr);
    // References joined in one condition: a failure says that one is unset but not which.
    EXPECT_TRUE(player->input && player->characterController && player->playerActionControl &&
                player->playerOutfit && player->bloodTrans && player->mesh && player->shield &&
                player->rayTransform && player->checkGroundPoint);
    EXPECT_FALSE(player->shield->activeSelf());
    EXPECT_EQ(player->speed, 6.0f);
    EXPECT_EQ(player->jumpHeigh, 12.0f);
    EXPECT_EQ(player->gravity, -9.0f);
    // At 14 units per second a body falls 14 / 60, about 0.233 units, in one frame. A shorter ray
    // could miss a platform that is passed between two frames.
    EXPECT_GT(player->rayDistance, 14.0f / 60.0f) << "longer than a frame of the fastest fall";
    // Bits 3 and 12, together 8 + 4096 = 4104, are the layers named Ground and Platform in the
    // physics settings.
    EXPECT_EQ(player->ground.value, (1 << 3) | (1 << 12));
    // Adds bit 14, giving 20488, so this ray also meets objects on layer 14, which the ground mask
    // leaves out.
    EXPECT_EQ(player->platformTrigger.value, (1 << 3) | (1 << 12) | (1 << 14)) << "the ray also finds the floor";
    // The ray is cast along the transform's forward axis, so the transform itself has to be turned
    // to look down.
    const engine::Vector3 down = player->rayTransform->forward();
    EXPECT_NEAR(down.y, -1.0f, 1e-4f) << "the platform ray points at the floor";
    const engine::CharacterMover& mover = *player->characterController;
    // The lower end of the capsule is its center minus half its height. It must be zero, so that
    // placing the object at floor height stands the character on the floor.
    EXPECT_NEAR(mover.center().y - 0.5f * mover.height(), 0.0f, 1e-4f) << "the origin is at the feet";

    const PlayerOutfit& outfit = *player->playerOutfit;
    EXPECT_FALSE(outfit.upperAliveMesh.empty());
    EXPECT_FALSE(outfit.lowerAliveMesh.empty());
    EXPECT_FALSE(outfit.deadMesh.empty());
    EXPECT_FALSE(outfit.aliveObjects.empty());
    // Indexed by the skin's enum value, hence one list per skin, even for the skins without
    // accessories.
    ASSERT_EQ(outfit.accessories.size(), static_cast<size_t>(IMPOSTER_SKIN_TYPE_COUNT));
    for (int s = 0; s < IMPOSTER_SKIN_TYPE_COUNT; ++s) {
        const auto skin = static_cast<ImposterSkinType>(s);
        const bool plain = skin == ImposterSkinType::Red || skin == ImposterSkinType::Yellow;
        // Works in both directions: Red and Yellow must have no accessories, and the other skins
        // must have at least one.
        EXPECT_EQ(outfit.accessories[static_cast<size_t>(s)].empty(), plain) << ToString(skin);
    }
    for (const auto* list : {&outfit.upperAliveMesh, &outfit.lowerAliveMesh, &outfit.deadMesh}) {
        for (const auto& r : *list) {
            // A renderer without a material slot would leave a skin nothing to replace.
            EXPECT_GE(r->materials.size(), 1u);
        }
    }
}

TEST_F(RoomTemplatesTest, TheCharactersAnimatorHasItsStatesAndClipEvents) {
    engine::SceneObject* body = Make(CharacterTemplate::NAME);
    const engine::AnimatorController* controller = body->GetComponent<engine::Animator>()->controller();
    ASSERT_NE(controller, nullptr);
    // One constant names both a state and a parameter, so the two lookups use the same text. A
    // negative index means not found.
    for (std::string_view state : {AnimationParameter::Run, AnimationParameter::Die, AnimationParameter::Idle,
                                   AnimationParameter::Win, AnimationParameter::Attack, AnimationParameter::Falling}) {
        EXPECT_GE(controller->FindState(state), 0) << state;
        EXPECT_GE(controller->FindParameter(state), 0) << state;
    }
    // Looks for a clip event by its exact name among the events of one state. The state has to
    // exist, which the loop above checks for Die and Idle.
    auto hasEvent = [controller](std::string_view state, std::string_view event) {
        for (const auto& e : controller->StateEvents(controller->FindState(state))) {
            if (e.name == event) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasEvent("Die", "SpawnBloodEffect"));
    EXPECT_TRUE(hasEvent("Die", "SpawnSoulEffect"));
    EXPECT_TRUE(hasEvent("Idle", "EnableCC"));
    // The control must drive the animator on this very copy, not one belonging to the template or
    // to another object.
    EXPECT_EQ(body->GetComponent<PlayerActionControl>()->animator.Get(), body->GetComponent<engine::Animator>());
}

TEST_F(RoomTemplatesTest, TheDiamondHasATriggerAndBothLooks) {
    engine::SceneObject* copy = Make(DiamondTemplate::NAME);
    Diamond* diamond = copy->GetComponent<Diamond>();
    ASSERT_NE(diamond, nullptr);
    const engine::SphereCollider* trigger = copy->GetComponent<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    // A trigger reports the contact without blocking the character's way.
    EXPECT_TRUE(trigger->isTrigger());
    ASSERT_TRUE(diamond->coin);
    ASSERT_TRUE(diamond->booster);
    EXPECT_NE(diamond->coin.Get(), diamond->booster.Get());
    // The look is built from child objects, so an object without children would leave the diamond
    // with nothing to show.
    EXPECT_GT(diamond->coin->transform().childCount(), 0);
    EXPECT_GT(diamond->booster->transform().childCount(), 0);
}

TEST_F(RoomTemplatesTest, EveryEffectReturnsToItsOwnPoolOrWaitsForItsUser) {
    for (int i = 1; i < GAME_EFFECT_TYPE_COUNT; ++i) {
        const auto type = static_cast<GameEffectType>(i);
        SCOPED_TRACE(ToString(type));
        engine::SceneObject* effect = Make(EffectTemplates::NameOf(type));
        const EffectDestroy* expiry = effect->GetComponent<EffectDestroy>();
        ASSERT_NE(expiry, nullptr);
        // These two are ended by the code that spawned them. Their EffectDestroy carries None
        // instead of a pool type, and no duration is demanded of them.
        const bool heldByItsUser = type == GameEffectType::BloodPool || type == GameEffectType::BoosterBullet;
        // For Dangerous the component must name Dangerous. A wrong type here would send the effect
        // back to another effect's pool.
        EXPECT_EQ(expiry->gameEffectType, heldByItsUser ? GameEffectType::None : type);
        if (!heldByItsUser) {
            EXPECT_GT(expiry->duration, 0.0f);
        }
    }
    engine::SceneObject* shot = Make(EffectTemplates::NameOf(GameEffectType::BoosterBullet));
    ASSERT_NE(shot->GetComponent<BoosterBullet>(), nullptr);
    EXPECT_GT(shot->GetComponent<BoosterBullet>()->speed, 0.0f);
    // An exact value, because the time is matched to the trap's appearance; changing one means
    // changing the other.
    EXPECT_EQ(Make(EffectTemplates::NameOf(GameEffectType::Dangerous))->GetComponent<EffectDestroy>()->duration, 2.0f)
        << "the warning lasts until its trap appears";
}

TEST_F(RoomTemplatesTest, TheSaucerHasItsBeamAndAHiddenTrail) {
    engine::SceneObject* saucer = Make(UfoTemplate::NAME);
    UFO* ufo = saucer->GetComponent<UFO>();
    ASSERT_NE(ufo, nullptr);
    ASSERT_TRUE(ufo->ufoLight);
    ASSERT_TRUE(ufo->ufoTrail);
    // The trail is present but switched off in a new saucer, so gameplay code has to activate it
    // to make it visible.
    EXPECT_FALSE(ufo->ufoTrail->gameObject().activeSelf());
    EXPECT_GT(ufo->duration, 0.0f);
}

TEST_F(RoomTemplatesTest, EverySkinMaterialIsAuthored) {
    ContentTables tables;
    // Loaded from the data folder in use, so the names checked below are the authored ones and not
    // values set up by the test.
    tables.Load(engine::Resources::DataDirectory());
    ASSERT_EQ(tables.materialCollection.upperSkinMaterials.size(), static_cast<size_t>(IMPOSTER_SKIN_TYPE_COUNT));
    for (int s = 0; s < IMPOSTER_SKIN_TYPE_COUNT; ++s) {
        const auto skin = static_cast<ImposterSkinType>(s);
        // The tables give a material's name and the lookup returns null when nothing is authored
        // under it, so a misspelt name shows up here. The upper and lower body are looked up
        // separately because they may differ.
        EXPECT_NE(engine::Materials::Find(tables.materialCollection.GetUpperSkinMaterial(skin)), nullptr);
        EXPECT_NE(engine::Materials::Find(tables.materialCollection.GetLowerSkinMaterial(skin)), nullptr);
    }
}

TEST_F(RoomTemplatesTest, ThePoolFindsTheRoomsTemplates) {
    // The room is kept in a local for the whole test, as the pool is reached through it.
    const RoomBuilder::Room room = RoomBuilder::Build();
    const ObjectPool& pool = *room.objectPool;
    ASSERT_EQ(pool.gameEffects.size(), static_cast<size_t>(GAME_EFFECT_TYPE_COUNT));
    EXPECT_EQ(pool.gameEffects[0], nullptr);
    for (int i = 1; i < GAME_EFFECT_TYPE_COUNT; ++i) {
        // Compares pointers, not contents: the pool must hold the registered template itself, in
        // the slot of its enum value.
        EXPECT_EQ(pool.gameEffects[static_cast<size_t>(i)],
                  engine::Resources::LoadTemplate(EffectTemplates::NameOf(static_cast<GameEffectType>(i))));
    }
    EXPECT_EQ(pool.diamond, engine::Resources::LoadTemplate(DiamondTemplate::NAME));
    // These lists are checked for length alone, which is what indexing by trap or boss type needs;
    // what the slots hold is not looked at here.
    EXPECT_EQ(pool.traps.size(), static_cast<size_t>(TRAP_TYPE_COUNT));
    EXPECT_EQ(pool.Projectiles.size(), static_cast<size_t>(TRAP_TYPE_COUNT));
    EXPECT_EQ(pool.trapEffects.size(), static_cast<size_t>(TRAP_TYPE_COUNT));
    EXPECT_EQ(pool.bossList.size(), static_cast<size_t>(BOSS_TYPE_COUNT));
    EXPECT_EQ(pool.bossProjectiles.size(), static_cast<size_t>(BOSS_TYPE_COUNT));
}

} // namespace
