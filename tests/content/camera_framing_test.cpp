/*
 * Loads the Gameplay scene, gives the screen a series of portrait and landscape sizes, and after a
 * tick at each projects the framed rectangle through the real camera to compare it with the insets
 * the framing component holds. A second test asks for the distance directly, without a scene, to
 * pin how it depends on the window's shape. Engine, screen and log level are shared by the whole
 * process, so the fixture puts them back after each scene test.
 */
#include "content/camera_framing.hpp"

#include "content/scenes.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class CameraFramingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
    }
    void TearDown() override {
        engine::Engine::Instance().Reset();
        engine::Screen::Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }
};

// The shipped room at every window the game is laid out for, and a taller
// phone: the play area lies whole inside the band the HUD leaves free, fills
// it one way, and the hero stands well above a speck.
TEST_F(CameraFramingTest, TheRoomFillsTheFreeBandOfEveryWindow) {
    struct Size {
        int width, height;
        // Least height of the hero on screen. It grows with the resolution for one shape, 30 at
        // 540x960 and 60 at 1080x1920, so equal framing passes at both.
        float minHeroPixels;
    };
    const Size sizes[] = {{540, 960, 30.0f}, {720, 1280, 40.0f}, {1080, 1920, 60.0f},
                          {1280, 720, 22.0f}, {1920, 1080, 33.0f}, {720, 1600, 35.0f}};
    Scenes::Register();
    ASSERT_NE(engine::SceneManager::LoadScene("Gameplay"), nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const CameraFraming* framing = camera->GetComponent<CameraFraming>();
    ASSERT_NE(framing, nullptr) << "room.json frames the room";

    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Screen::SetSize(size.width, size.height);
        // The camera is placed anew during a tick; projecting straight after the resize would
        // measure the placement made for the previous size.
        engine::Engine::Instance().Tick(1.0f / 60.0f);
        const engine::Vector3 low = camera->WorldToViewportPoint({framing->left, framing->bottom, 0.0f});
        const engine::Vector3 high = camera->WorldToViewportPoint({framing->right, framing->top, 0.0f});
        constexpr float EPS = 1e-3f;
        EXPECT_GE(low.x, framing->sideInset - EPS);
        EXPECT_LE(high.x, 1.0f - framing->sideInset + EPS);
        EXPECT_GE(low.y, framing->bottomInset - EPS) << "clear of the move and jump buttons";
        EXPECT_LE(high.y, 1.0f - framing->topInset + EPS) << "clear of the HUD's plates";
        // Both opposite edges must touch the band, so a room pushed to one side fails. The 0.01 is
        // a share of the window, about 10 pixels of a 960 high one.
        const bool fillsHeight = std::abs(low.y - framing->bottomInset) < 0.01f &&
                                 std::abs(high.y - (1.0f - framing->topInset)) < 0.01f;
        const bool fillsWidth = std::abs(low.x - framing->sideInset) < 0.01f &&
                                std::abs(high.x - (1.0f - framing->sideInset)) < 0.01f;
        EXPECT_TRUE(fillsHeight || fillsWidth) << "as large as the window allows";

        // The hero is about 1.3 units tall.
        const float feet = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}).y;
        const float head = camera->WorldToScreenPoint({0.0f, 1.28f, 0.0f}).y;
        EXPECT_GT(head - feet, size.minHeroPixels);
    }
}

TEST(CameraFramingUnit, ANarrowWindowMovesTheCameraBackAndAWideOneDoesNot) {
    CameraFraming framing;
    framing.topInset = 0.1f;
    framing.bottomInset = 0.2f;
    // Height-bound in any window at least as wide as the area's shape allows.
    const float tall = framing.DistanceFor(30.0f, 0.3f);
    // The second argument is width over height. At 0.3 the width sets the distance; 0.5625 and
    // 1.78 are both bound by height, hence equal.
    const float phone = framing.DistanceFor(30.0f, 9.0f / 16.0f);
    const float wide = framing.DistanceFor(30.0f, 16.0f / 9.0f);
    EXPECT_GT(tall, phone) << "the walls stay in view";
    EXPECT_FLOAT_EQ(phone, wide) << "a wider window does not shrink the room";
    // These insets take 0.9 of the height and leave a tenth for the room.
    framing.topInset = 0.6f;
    framing.bottomInset = 0.3f;
    EXPECT_GT(framing.DistanceFor(30.0f, 16.0f / 9.0f), 0.0f) << "a band too thin falls back to the whole window";
}

} // namespace
