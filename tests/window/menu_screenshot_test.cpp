// The pause menu and the settings panel in a real window: each is opened
// the way a player opens it (Esc, then a click on Settings), photographed,
// and the pictures are kept in the window test's output folder.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int RunStarhop(const std::vector<std::string>& args) {
    std::vector<std::string> store = {STARHOP_BINARY};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : store) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Where the window tests leave their pictures: $STARHOP_SHOTS_DIR, else a
// folder beside the game binary.
std::filesystem::path ShotsDir() {
    if (const char* dir = std::getenv("STARHOP_SHOTS_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return std::filesystem::path(STARHOP_BINARY).parent_path() / "window-shots";
}

struct Picture {
    int w = 0, h = 0;
    unsigned char* data = nullptr;
    ~Picture() { stbi_image_free(data); }
    // The share of pixels in the rows [top, bottom) (fractions of the
    // height) across the middle third that are the panels' cream.
    float CreamShare(float top, float bottom) const {
        int cream = 0, all = 0;
        for (int y = static_cast<int>(top * h); y < static_cast<int>(bottom * h); ++y) {
            for (int x = w / 3; x < 2 * w / 3; ++x) {
                const unsigned char* p = data + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                cream += p[0] > 225 && p[1] > 220 && p[2] > 205 ? 1 : 0;
                ++all;
            }
        }
        return all > 0 ? static_cast<float>(cream) / static_cast<float>(all) : 0.0f;
    }
};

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

TEST(MenuScreenshotTest, ThePauseMenuAndTheSettingsPanelAreDrawnOverAPausedLevel) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no display";
    }
    const auto work = std::filesystem::temp_directory_path() / ("starhop_menus_" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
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
        const int code = RunStarhop({"--start", "1-1", "--frames", "240", "--seed", "3", "--input", input.string(),
                                     "--screenshot", shot.string(), "--screenshot-frame", "230", "--save-dir",
                                     (work / c.name).string(), "--trace", trace.string()});
        ASSERT_EQ(code, 0);
        // Played with whatever sound the run has (the test runs it on
        // OpenAL's null output): no error on the way.
        std::ifstream lines(trace);
        int errors = 0;
        for (std::string line; std::getline(lines, line);) {
            errors += line.find("\"kind\":\"log\"") != std::string::npos &&
                              line.find("\"level\":\"error\"") != std::string::npos
                          ? 1
                          : 0;
        }
        EXPECT_EQ(errors, 0);
        Picture picture;
        int n = 0;
        picture.data = stbi_load(shot.c_str(), &picture.w, &picture.h, &n, 4);
        ASSERT_NE(picture.data, nullptr) << shot;
        EXPECT_GT(picture.CreamShare(0.3f, 0.7f), 0.15f) << "a panel in the middle of the window";
        EXPECT_EQ(picture.CreamShare(0.13f, 0.17f) > 0.5f, c.creamNearTheTop)
            << "the settings panel is the taller: " << picture.CreamShare(0.13f, 0.17f);
    }
    std::filesystem::remove_all(work);
}
