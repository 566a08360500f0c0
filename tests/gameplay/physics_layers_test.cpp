/*
 * Checks that the layer names in the shipped physics.json agree with the names the game code
 * expects. The settings go into the engine through LoadSettings(), and PhysicsLayers::Check() then
 * lists the disagreements. One test loads the file untouched and wants an empty list; the other
 * changes a few names first and wants one message for each. Nothing is passed between the two
 * calls, so the names live in global engine state, which the fixture resets around each test.
 */
#include "gameplay/physics_layers.hpp"

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

nlohmann::json ShippedSettings() {
    std::ifstream in(std::string(STARHOP_SOURCE_DATA_DIR) + "/physics.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // tests assert on before using it.
    return nlohmann::json::parse(in, nullptr, false);
}

class PhysicsLayersTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Instance().Reset(); }
    void TearDown() override { engine::Engine::Instance().Reset(); }
};

TEST_F(PhysicsLayersTest, TheShippedSettingsNameEveryLayerAsTheCodeUsesIt) {
    const nlohmann::json settings = ShippedSettings();
    ASSERT_FALSE(settings.is_discarded());
    ASSERT_TRUE(engine::Physics::LoadSettings(settings));
    EXPECT_EQ(PhysicsLayers::Check(), std::vector<std::string>{});
}

struct Disagreement {
    const char* change; // merged over the shipped "layers"
    // In the order Check() returns them, because the vectors are compared element by element.
    std::vector<std::string> problems;
};

class PhysicsLayersDisagreementTest : public PhysicsLayersTest,
                                      public ::testing::WithParamInterface<Disagreement> {};

TEST_P(PhysicsLayersDisagreementTest, EveryLayerNamedOtherwiseIsReported) {
    nlohmann::json settings = ShippedSettings();
    ASSERT_FALSE(settings.is_discarded());
    // update() replaces only the keys it is given, so {"12": "Floor"} renames layer 12 and leaves
    // the others as shipped.
    settings["layers"].update(nlohmann::json::parse(GetParam().change));
    engine::Physics::LoadSettings(settings);
    EXPECT_EQ(PhysicsLayers::Check(), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PhysicsLayersDisagreementTest,
    ::testing::Values(
        Disagreement{R"({"12": "Floor"})", {"layer 12 is named \"Floor\" where the game expects \"Platform\""}},
        Disagreement{R"({"12": "PlayerDead", "13": "Platform"})",
                     {"layer 12 is named \"PlayerDead\" where the game expects \"Platform\"",
                      "layer 13 is named \"Platform\" where the game expects \"PlayerDead\""}},
        Disagreement{R"({"14": "Hidden"})", {"layer 14 is named \"Hidden\" where the game expects no name"}},
        Disagreement{R"({"3": ""})", {"layer 3 is named \"\" where the game expects \"Ground\""}}));

} // namespace
