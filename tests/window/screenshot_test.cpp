// The game in a real window (on the virtual display the test runs under):
// a level started directly is drawn with its room, character and HUD.

#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"
#include "support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

class ScreenshotTest : public testsupport::WindowFixture {};

// Red-orange, also when dimmed behind a panel (the booster offer opens over
// the level at its start): hearts, the default red suit.
bool Reddish(const uint8_t* p) {
    const int r = p[0], g = p[1], b = p[2];
    return r > 40 && r >= std::max(g, b) * 2;
}

} // namespace

TEST_F(ScreenshotTest, ALevelShowsTheRoomTheCharacterAndTheHud) {
    const testsupport::TempDir dir;
    const auto shot = dir / "shot.png";
    const testsupport::Exit run =
        testsupport::RunStarhop({"--start", "1-2", "--frames", "300", "--screenshot", shot.string(),
                                 "--screenshot-frame", "240", "--seed", "7", "--save-dir", (dir / "save").string()},
                                dir.path());
    ASSERT_EQ(run.code, 0) << run.err;
    const testsupport::Picture img = testsupport::Picture::FromFile(shot);
    ASSERT_FALSE(img.empty());
    ASSERT_GT(img.w, 100);
    ASSERT_GT(img.h, 100);

    // Not a blank frame: many colours over the whole picture.
    std::set<uint32_t> colours;
    for (int y = 0; y < img.h; y += 4) {
        for (int x = 0; x < img.w; x += 4) {
            const uint8_t* p = img.At(x, y);
            colours.insert((uint32_t{p[0]} >> 3 << 10) | (uint32_t{p[1]} >> 3 << 5) | (uint32_t{p[2]} >> 3));
        }
    }
    EXPECT_GT(colours.size(), 40u);

    // The HUD's hearts along the top.
    int topRed = 0;
    for (int y = 0; y < img.h / 10; ++y) {
        for (int x = 0; x < img.w / 2; ++x) {
            topRed += Reddish(img.At(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(topRed, 200) << "hearts";

    // The character in its red suit, standing low in the room at the start.
    int lowRed = 0;
    for (int y = img.h / 2; y < img.h * 9 / 10; ++y) {
        for (int x = 0; x < img.w; ++x) {
            lowRed += Reddish(img.At(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(lowRed, 30) << "character";

    // The room fills the middle band with more than one surface colour
    // (background, platforms, walls).
    std::set<uint32_t> middle;
    for (int y = img.h * 3 / 10; y < img.h * 7 / 10; y += 2) {
        for (int x = 0; x < img.w; x += 2) {
            const uint8_t* p = img.At(x, y);
            middle.insert((uint32_t{p[0]} >> 4 << 8) | (uint32_t{p[1]} >> 4 << 4) | (uint32_t{p[2]} >> 4));
        }
    }
    EXPECT_GT(middle.size(), 8u);
}

namespace {

// The pointer position of the first press in an --input/--record file.
std::string FirstPressPosition(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string lastPosition;
    for (std::string line; std::getline(in, line);) {
        if (line.find("<Pointer>/position") != std::string::npos) {
            lastPosition = line.substr(line.find("\"value\""));
        } else if (line.find("<Pointer>/press\",\"value\":1") != std::string::npos) {
            return lastPosition;
        }
    }
    return {};
}

} // namespace

// The bot's first tap (Play on the chapter map) is written at the same
// reference-space point from a 540 × 960 window as headless, so either
// recording replays in the other mode.
TEST_F(ScreenshotTest, AWindowRecordsThePointerInTheSameSpaceAsHeadless) {
    const testsupport::TempDir dir;
    const testsupport::Exit windowed =
        testsupport::RunStarhop({"--bot", "--frames", "500", "--window", "540x960", "--seed", "1", "--save-dir",
                                 (dir / "w").string(), "--record", (dir / "window.jsonl").string()},
                                dir.path());
    ASSERT_EQ(windowed.code, 0) << windowed.err;
    const testsupport::Exit headlessRun =
        testsupport::RunStarhop({"--headless", "--bot", "--frames", "500", "--seed", "1", "--save-dir",
                                 (dir / "h").string(), "--record", (dir / "headless.jsonl").string()},
                                dir.path());
    ASSERT_EQ(headlessRun.code, 0) << headlessRun.err;
    const std::string headless = FirstPressPosition(dir / "headless.jsonl");
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(FirstPressPosition(dir / "window.jsonl"), headless);
}
