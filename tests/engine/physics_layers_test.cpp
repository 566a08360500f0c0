/*
 * Checks how layer names and the matrix of ignored layer pairs are loaded, queried and restored.
 * JSON goes into Physics::LoadSettings, and the outcome is read back through LayerMask's lookups
 * and masks, through GetIgnoreLayerCollision and through the errors in the fixture's log. Names
 * and matrix are static state, so calls within a test build on each other until a new load or
 * Engine's Reset changes them. The two differ on a new load: the matrix starts again, while names
 * that are not listed stay.
 */
#include "engine_fixture.hpp"

#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics.hpp"

#include <nlohmann/json.hpp>

using engine::LayerMask;
using engine::LogLevel;
using engine::Physics;

namespace {

// The game's layer table and the two pairs its rooms depend on.
const char* const GAME_SETTINGS = R"({
  "layers": {"0": "Default", "1": "TransparentFX", "2": "Ignore_Raycast", "3": "Ground", "4": "Water",
             "5": "UI", "7": "Bomb", "8": "Background", "9": "Particle", "10": "Projectile",
             "11": "BouncingBomb", "12": "Platform", "13": "PlayerDead"},
  "ignore": [[0, 14], ["PlayerDead", "Projectile"]]
})";

class PhysicsLayersTest : public EngineTest {};

// Unknown names give -1, and unnamed or out-of-range numbers give an empty text, so callers can
// look up a number without checking its range first. The loop pairs 0 with 31, 1 with 30 and so
// on; as 31 is odd, no layer is paired with itself.
TEST_F(PhysicsLayersTest, BuiltInLayersAreNamedBeforeAnySettingsLoad) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore_Raycast"), 2);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::NameToLayer("Platform"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(12), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    for (int a = 0; a < 32; ++a) {
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(a, 31 - a));
    }
}

TEST_F(PhysicsLayersTest, TheGameSettingsNameLayersAndBuildMasksAndTheMatrix) {
    // Names have to be in place before the ignore list is resolved: the pair PlayerDead and
    // Projectile becomes 13 and 10 through the names in this same document.
    ASSERT_TRUE(Physics::LoadSettings(nlohmann::json::parse(GAME_SETTINGS)));
    EXPECT_EQ(LayerMask::NameToLayer("Platform"), 12);
    EXPECT_EQ(LayerMask::LayerToName(13), "PlayerDead");
    EXPECT_EQ(LayerMask::LayerToName(14), "") << "layer 14 has no name";
    EXPECT_EQ(LayerMask::GetMask("Ground", "Platform"), (1 << 3) | (1 << 12));
    // An unknown name adds no bit and does not spoil the rest of the mask, leaving 4096 from layer
    // 12 alone.
    EXPECT_EQ(LayerMask::GetMask({"Platform", "NoSuchLayer"}), 1 << 12);
    LayerMask ground = LayerMask::GetMask("Ground");
    EXPECT_EQ(static_cast<int>(ground), 1 << 3);

    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 14));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(14, 0)) << "the matrix is symmetric";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 13));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 12));
    // Ignoring 0 with 14 leaves layer 14 colliding with itself.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(14, 14));
}

TEST_F(PhysicsLayersTest, LoadingAgainStartsTheMatrixAfreshAndResetRestoresTheDefaults) {
    // This pair is not in the settings, so finding it gone shows that a load replaces the matrix
    // and does not merge into it.
    Physics::IgnoreLayerCollision(3, 4);
    ASSERT_TRUE(Physics::LoadSettings(nlohmann::json::parse(GAME_SETTINGS)));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    ASSERT_TRUE(Physics::LoadSettings(nlohmann::json::parse(R"({"ignore": [[5, 6]]})")));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 14));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(6, 5));
    EXPECT_EQ(LayerMask::NameToLayer("Platform"), 12) << "names not listed are kept";

    engine::Engine::Instance().Reset();
    EXPECT_EQ(LayerMask::NameToLayer("Platform"), -1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(5, 6));
}

TEST_F(PhysicsLayersTest, BadEntriesAreLoggedAndSkippedWhileTheRestApplies) {
    const char* text = R"({
      "layers": {"12": "Platform", "x": "Bad", "40": "TooHigh", "13": 7, "3": ""},
      "ignore": [[0, 14], [0], ["Nowhere", 1], [0, 99], [0, true], "0-1", [1, "Platform"], [2.5, 1]]
    })";
    // The result is false even though the good entries took effect, so false does not mean that
    // nothing changed. The pair [1, "Platform"] works because this same load names layer 12.
    EXPECT_FALSE(Physics::LoadSettings(nlohmann::json::parse(text), "physics.json"));
    EXPECT_EQ(LayerMask::NameToLayer("Platform"), 12);
    EXPECT_EQ(LayerMask::NameToLayer("Bad"), -1);
    EXPECT_EQ(LayerMask::LayerToName(13), "");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 14));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(1, 12));
    // Reading true as 1 would have set the pair 0 and 1; cutting 2.5 down to 2 would have set 2
    // and 1.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 1));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 1));
    // One error per bad entry, each naming the file and the entry's place.
    for (const char* fault : {
             "physics.json: /layers/13: expected a text, got 7",
             "physics.json: /layers/40: expected a field named by a layer number from 0 to 31, got \"40\"",
             "physics.json: /layers/x: expected a field named by a layer number from 0 to 31, got \"x\"",
             "physics.json: /ignore/1: expected a pair of layers [a, b], got a list",
             "physics.json: /ignore/2/0: expected a layer number from 0 to 31 or a layer's name, got \"Nowhere\"",
             "physics.json: /ignore/3/1: expected a whole number from 0 to 31, got 99",
             "physics.json: /ignore/4/1: expected a layer number from 0 to 31 or a layer's name, got true",
             "physics.json: /ignore/5: expected a pair of layers [a, b], got \"0-1\"",
             "physics.json: /ignore/7/0: expected a whole number from 0 to 31, got 2.5",
         }) {
        EXPECT_EQ(log->Count(LogLevel::Error, fault), 1) << fault;
    }
    // Three layer faults and six pair faults make nine, so the empty name for layer 3 passes
    // without an error.
    EXPECT_EQ(log->Count(LogLevel::Error, "physics.json: /"), 9);
}

TEST_F(PhysicsLayersTest, SettingsThatAreNotAnObjectChangeNothing) {
    // The pair must survive, because a document refused at the top must not clear the matrix as an
    // accepted one does.
    Physics::IgnoreLayerCollision(3, 4);
    for (const char* text : {"[]", "3", "\"layers\""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Physics::LoadSettings(nlohmann::json::parse(text)));
    }
    EXPECT_EQ(log->Count(LogLevel::Error, "physics.json: expected an object at the top of the file, got "), 3);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));
}

TEST_F(PhysicsLayersTest, SectionsOfTheWrongKindAreReported) {
    // A bad section does not end the checking: one load reports all three faults.
    EXPECT_FALSE(Physics::LoadSettings(nlohmann::json::parse(R"({"layers": [], "ignore": {}, "ignroe": []})")));
    EXPECT_EQ(log->Count(LogLevel::Error, "physics.json: /layers: expected an object, got a list"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error, "physics.json: /ignore: expected a list, got an object"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error, "physics.json: /ignroe: unknown field"), 1);
}

TEST_F(PhysicsLayersTest, LayerNumbersOutsideTheTableAreRefused) {
    Physics::IgnoreLayerCollision(0, 32);
    Physics::IgnoreLayerCollision(-1, 3);
    EXPECT_EQ(log->Count(LogLevel::Error, "between 0 and 31"), 2);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 32));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 3));
    // 31 is the last valid number, and a layer may ignore itself.
    Physics::IgnoreLayerCollision(31, 31);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(31, 31));
}

} // namespace
