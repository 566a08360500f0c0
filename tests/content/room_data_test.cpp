/*
 * Builds the room from its data and checks what the gameplay code relies on: the order and layers
 * of platforms, trap spots, boss and tutorial points, the references between the room's objects,
 * and the physics layer table. SetUp builds a new room for each test, with a memory log listening
 * from before the templates are registered, so problems met while reading are kept as well. Tests
 * mostly go through the Map the room carries, and they read the room as built, without advancing a
 * frame.
 */
#include "content/room_builder.hpp"

#include "gameplay/content_enums.hpp"
#include "gameplay/map.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/physics_layers.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

namespace {

class RoomDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine({.logSink = log});
        RoomBuilder::RegisterTemplates();
        room = RoomBuilder::Build();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so M() is not reached with
        // an empty map.
        ASSERT_TRUE(room.map);
    }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        engine::Engine::Instance().Reset();
    }
    Map& M() { return *room.map; }

    // Created with the fixture, before SetUp hands it to the engine. TearDown takes the sink out
    // of the log again, so later tests do not write into it.
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    RoomBuilder::Room room;
};

TEST_F(RoomDataTest, TheRoomIsReadWithoutAProblem) {
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
    // Lines of any level are searched, so a mere warning that mentions room.json fails too.
    for (const auto& line : log->lines) {
        EXPECT_EQ(line.text.find("room.json"), std::string::npos) << line.text;
    }
}

TEST_F(RoomDataTest, PlatformsAreEnoughForTheDiamondRulesAndEndWithTheFloor) {
    // The floor takes the last entry, so 11 platforms leave at least 10 that can be switched. The
    // check is fatal because back() below needs a non-empty list.
    ASSERT_GE(M().platforms.size(), 11u) << "8 selectable platforms guarantee a diamond its place";
    const engine::SceneObject& floor = M().platforms.back()->gameObject();
    EXPECT_EQ(floor.name, "Floor");
    EXPECT_EQ(floor.layer(), PhysicsLayers::GROUND) << "never switched: always solid";
    // Stops one short of the end to leave out the floor, which has a different layer. Writing i +
    // 1 on the left avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < M().platforms.size(); ++i) {
        const engine::SceneObject& p = M().platforms[i]->gameObject();
        // The state before play: the switchable platforms start on the inactive layer, although
        // their colliders are solid and not triggers.
        EXPECT_EQ(p.layer(), PhysicsLayers::INACTIVE_PLATFORM) << p.name;
        EXPECT_EQ(p.tag, "Ground") << p.name;
        EXPECT_NE(p.GetComponent<engine::BoxCollider>(), nullptr) << p.name;
        EXPECT_FALSE(p.GetComponent<engine::BoxCollider>()->isTrigger()) << p.name;
    }
    for (const char* name : {"Floor", "LeftWall", "RightWall", "Ceiling"}) {
        const engine::Transform* solid = room.root->transform().Find(name);
        ASSERT_NE(solid, nullptr) << name;
        EXPECT_EQ(solid->gameObject().tag, "Ground") << name;
        EXPECT_EQ(solid->gameObject().layer(), PhysicsLayers::GROUND) << name;
    }
}

TEST_F(RoomDataTest, EveryTrapKindHasDistinctSpotsOnBothHalves) {
    struct Need {
        TrapType kind;
        size_t least;
    };
    for (const Need& need : {Need{TrapType::Gorlo, 4}, Need{TrapType::Gorlina, 4}, Need{TrapType::Krompa, 4},
                             Need{TrapType::SkreeBird, 2}, Need{TrapType::Zindle, 2}}) {
        SCOPED_TRACE(ToString(need.kind));
        // Must be fatal, since at() on the next line throws for a kind that has no entry.
        ASSERT_TRUE(M().trapTransforms.count(need.kind));
        const Map::TransformList& spots = M().trapTransforms.at(need.kind);
        EXPECT_GE(spots.size(), need.least);
        // Holds exact coordinates, so two spots count as one only when x, y and z are all equal;
        // spots a hair apart pass.
        std::set<std::tuple<float, float, float>> positions;
        int left = 0;
        int right = 0;
        for (const auto& spot : spots) {
            const engine::Vector3 p = spot->position();
            EXPECT_TRUE(positions.insert({p.x, p.y, p.z}).second) << "two spots at one position";
            EXPECT_EQ(p.z, 0.0f);
            EXPECT_GT(p.x, -6.0f);
            EXPECT_LT(p.x, 6.0f);
            EXPECT_GT(p.y, -3.6f);
            EXPECT_LT(p.y, 17.5f);
            (p.x < 0.0f ? left : right) += 1;
        }
        // A spot at exactly x 0 was counted on the right. For a kind that needs two spots, such as
        // Zindle, the minimum therefore means one on each side.
        EXPECT_GT(left, 0);
        EXPECT_GT(right, 0);
    }
}

// Compares positions as sets, so the order of the spots in each list does not matter.
TEST_F(RoomDataTest, TheGroundKindsShareOneSetOfSpots) {
    // Their occupancy is counted together, so their lists are one list.
    auto positions = [this](TrapType kind) {
        std::set<std::tuple<float, float, float>> out;
        for (const auto& spot : M().trapTransforms.at(kind)) {
            const engine::Vector3 p = spot->position();
            out.insert({p.x, p.y, p.z});
        }
        return out;
    };
    EXPECT_EQ(positions(TrapType::Gorlo), positions(TrapType::Gorlina));
    // Together with the line above this makes all three sets equal, so Gorlina and Krompa need no
    // comparison of their own.
    EXPECT_EQ(positions(TrapType::Gorlo), positions(TrapType::Krompa));
}

TEST_F(RoomDataTest, BossAndTutorialPointsArePresent) {
    EXPECT_FALSE(M().bossPlatforms.empty());
    EXPECT_EQ(M().bossBirdPoint.size(), 6u);
    const engine::Vector3 left = M().bossBirdPoint[0]->position();
    const engine::Vector3 right = M().bossBirdPoint[1]->position();
    EXPECT_LT(left.x, right.x);
    EXPECT_LT(M().bossBirdPoint[4]->position().x, M().bossBirdPoint[5]->position().x) << "drop limits left to right";
    // One entry per boss type, so that the loop below can turn each index into a BossType and ask
    // for its point.
    ASSERT_EQ(M().bossSpawnPoint.size(), static_cast<size_t>(BOSS_TYPE_COUNT));
    for (int b = 0; b < BOSS_TYPE_COUNT; ++b) {
        EXPECT_NE(M().GetBossSpawnPoint(static_cast<BossType>(b)), nullptr);
    }
    ASSERT_TRUE(M().tutPlatform);
    ASSERT_TRUE(M().scoreTutPlatform);
    const int tutorialPlatform = M().PlatformIndex(M().scoreTutPlatform.Get());
    // A negative index would mean that the tutorial's platform is not among the map's platforms.
    EXPECT_GE(tutorialPlatform, 0) << "the tutorial diamond's platform is a listed platform";
    EXPECT_NE(M().GetBossSpawnPoint(BossType::Boss_Gorlo), nullptr);
}

TEST_F(RoomDataTest, TheSpawnerAndTheSaucerAreWired) {
    ASSERT_TRUE(room.mapController);
    EXPECT_EQ(room.mapController->map.Get(), room.map.Get());
    // The map's list ends with the floor and the spawner's list is one shorter: 11 platforms on
    // the map mean 10 here.
    EXPECT_EQ(room.mapController->platforms.size(), M().platforms.size() - 1);
    ASSERT_TRUE(room.ufo);
    ASSERT_TRUE(room.background);
    ASSERT_TRUE(room.respawnPoint);
    // Just above the lower limit of -3.6 that the trap spots are held to.
    EXPECT_FLOAT_EQ(room.respawnPoint->position().y, -3.5f) << "on the floor";
    ASSERT_TRUE(room.objectPool);
}

TEST_F(RoomDataTest, ThePhysicsSettingsNameTheGamesLayers) {
    // Numbers 3 and 12 also appear as bits in the character's ground mask, so renumbering a layer
    // in the settings has to be followed there.
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), 3);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Projectile"), 10);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Platform"), 12);
    EXPECT_EQ(engine::LayerMask::NameToLayer("PlayerDead"), 13);
    EXPECT_EQ(engine::LayerMask::LayerToName(14), "");
    // Layer 14 has no name but still has a collision rule: layer 0 passes through it, while it
    // does collide with layer 12.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(0, 14));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, 12));
}

} // namespace
