// The pause menu and the settings panel in a real window: each is opened
// the way a player opens it (Esc, then a click on Settings), photographed,
// and the pictures are kept in the window test's output folder.
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"
#include "support/trace_records.hpp"
#include "support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class MenuScreenshotTest : public testsupport::WindowFixture {};

// Where the window tests leave their pictures: $STARHOP_SHOTS_DIR, else a
// folder beside the game binary.
std::filesystem::path ShotsDir() {
    if (const char* dir = std::getenv("STARHOP_SHOTS_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return std::filesystem::path(STARHOP_BINARY).parent_path() / "window-shots";
}

// The share of pixels in the rows [top, bottom) (fractions of the height)
// across the middle third that are the panels' cream.
float CreamShare(const testsupport::Picture& picture, float top, float bottom) {
    int cream = 0, all = 0;
    for (int y = static_cast<int>(top * picture.h); y < static_cast<int>(bottom * picture.h); ++y) {
        for (int x = picture.w / 3; x < 2 * picture.w / 3; ++x) {
            const uint8_t* p = picture.At(x, y);
            cream += p[0] > 225 && p[1] > 220 && p[2] > 205 ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<float>(cream) / static_cast<float>(all) : 0.0f;
}

// Esc at frame 120 opens the pause menu of a level started directly.
const char* PAUSE_INPUT = R"({"frame":120,"control":"<Keyboard>/escape","value":1}
{"frame":122,"control":"<Keyboard>/escape","value":0}
)";
// Then a click on Settings, the menu's second button (UI reference space).
const char* SETTINGS_CLICK = R"({"frame":170,"control":"<Pointer>/position","value":[540,1060]}
{"frame":171,"control":"<Pointer>/press","value":1}
{"frame":173,"control":"<Pointer>/press","value":0}
)";

} // namespace

TEST_F(MenuScreenshotTest, ThePauseMenuAndTheSettingsPanelAreDrawnOverAPausedLevel) {
    const testsupport::TempDir work;
    std::filesystem::create_directories(ShotsDir());
    struct Case {
        const char* name;
        std::string input;
        // Rows holding the settings' title and first rows, above the
        // smaller pause menu.
        bool creamNearTheTop;
    };
    const Case cases[] = {{"pause_menu", PAUSE_INPUT, false},
                          {"settings_panel", std::string(PAUSE_INPUT) + SETTINGS_CLICK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto input = work / (std::string(c.name) + ".jsonl");
        std::ofstream(input) << c.input;
        const auto shot = ShotsDir() / (std::string(c.name) + ".png");
        std::filesystem::remove(shot);
        const auto trace = work / (std::string(c.name) + ".trace.jsonl");
        const testsupport::Exit run = testsupport::RunStarhop(
            {"--start", "1-1", "--frames", "240", "--seed", "3", "--input", input.string(), "--screenshot",
             shot.string(), "--screenshot-frame", "230", "--save-dir", (work / c.name).string(), "--trace",
             trace.string()},
            work.path());
        ASSERT_EQ(run.code, 0) << run.err;
        // Played with whatever sound the run has (the test runs it on
        // OpenAL's null output): no error on the way.
        int errors = 0;
        for (const nlohmann::json& r : testsupport::TraceRecords(trace)) {
            errors += r.value("kind", "") == "log" && r.value("level", "") == "error" ? 1 : 0;
        }
        EXPECT_EQ(errors, 0);
        const testsupport::Picture picture = testsupport::Picture::FromFile(shot);
        ASSERT_FALSE(picture.empty()) << shot;
        EXPECT_GT(CreamShare(picture, 0.3f, 0.7f), 0.15f) << "a panel in the middle of the window";
        EXPECT_EQ(CreamShare(picture, 0.13f, 0.17f) > 0.5f, c.creamNearTheTop)
            << "the settings panel is the taller: " << CreamShare(picture, 0.13f, 0.17f);
    }
}
