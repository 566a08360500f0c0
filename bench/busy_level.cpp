/*
 * Plays the game inside the calling process for a set number of frames and calls back in each one.
 * RunGame builds a temporary folder with a save, scripted input and an altered copy of the data,
 * describes the run in app::Options, and adds a FrameHook to the engine before it hands control to
 * app::Run. Afterwards it takes the hook out, restores the engine's data folder and deletes the
 * temporary one. RunBusyLevel is a short form of the same call, and the clock functions stand
 * apart from the run.
 */
#include "busy_level.hpp"

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/engine.hpp"
#include "engine/resources.hpp"
#include "engine/subsystem.hpp"

#include <nlohmann/json.hpp>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace benchutil {

namespace {

// A save past every tutorial, on the last chapter.
const char* SETTINGS = R"({
  "chapter": 6, "level": 10, "is_complete": 1, "is_complete_booster_step": 1,
  "key_tut": 1, "room_tut": 1, "step": 9, "coin": 0, "skin": 0,
  "skin_progress": "0,0,0,0,0,0,0,0,0,0,0,0", "skin_state": "2,1,0,0,0,0,0,0,0,0,0,0",
  "Chapter6": "00000000000", "Chapter6_Key": 0, "Chapter6_Level": 0
})";

// Presses the booster panel's Continue (headless screen: 1080 x 1920, y up).
const char* INPUT = R"({"frame":200,"control":"<Pointer>/position","value":[540,594]}
{"frame":201,"control":"<Pointer>/press","value":1}
{"frame":204,"control":"<Pointer>/press","value":0}
{"frame":260,"control":"<Pointer>/position","value":[540,594]}
{"frame":261,"control":"<Pointer>/press","value":1}
{"frame":264,"control":"<Pointer>/press","value":0}
)";

// Long enough for the whole measured stretch (6,600 frames) to be play,
// not the end-of-level panels.
constexpr int LIMIT_SECONDS = 240;

// The game's data with the last chapter's time limits raised: every file a
// link to the authored one except the level table.
bool WriteDataDir(const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    const fs::path from = STARHOP_SOURCE_DATA_DIR;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        // The level table must not be linked: opening a link for writing further down would
        // overwrite the authored file.
        if (entry.path().filename() != "level_data.json") {
            // The link stores this path as it stands, so the source folder has to be absolute. A
            // relative target would be resolved from the link's own folder.
            fs::create_symlink(entry.path(), to / entry.path().filename());
        }
    }
    std::ifstream in(from / "level_data.json");
    // With exceptions turned off, a missing or malformed table gives a discarded value, which
    // becomes a false return.
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (table.is_discarded()) {
        return false;
    }
    for (const char* set : {"levels", "easyLevels"}) {
        // Both keys are checked first because operator[] on a mutable json object inserts a null
        // for a missing key.
        if (table.contains(set) && table[set].contains("6")) {
            for (nlohmann::json& row : table[set]["6"]) {
                row["LimitTime"] = LIMIT_SECONDS;
            }
        }
    }
    // The temporary stream closes at the end of this statement, so the table is flushed before the
    // game starts.
    std::ofstream(to / "level_data.json") << table.dump(1);
    return true;
}

// Takes its turn in every frame's render phase.
class FrameHook final : public engine::Subsystem {
public:
    explicit FrameHook(const std::function<void(int64_t)>& onFrame) : onFrame_(onFrame) {}
    // Counts before calling, so the first frame is reported as 1 and frames() equals the number of
    // calls made.
    void Render() override { onFrame_(++frames_); }
    int64_t frames() const { return frames_; }

private:
    // Only a reference is kept, so the caller's function must outlive the hook.
    const std::function<void(int64_t)>& onFrame_;
    int64_t frames_ = 0;
};

} // namespace

bool RunBusyLevel(int64_t frames, bool bot, const std::function<void(int64_t)>& onFrame) {
    GameRun run;
    run.frames = frames;
    run.bot = bot;
    return RunGame(run, onFrame);
}

bool RunGame(const GameRun& run, const std::function<void(int64_t)>& onFrame) {
    namespace fs = std::filesystem;
    const int64_t frames = run.frames;
    const fs::path dir = fs::temp_directory_path() / ("starhop_busy_level_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; create_symlink throws when
    // the link already exists.
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    // Only a splash run without pastTutorials goes without the save and so starts fresh.
    if (!run.splash || run.pastTutorials) {
        std::ofstream(dir / "save" / "settings.json") << SETTINGS;
    }
    std::ofstream(dir / "input.jsonl") << INPUT;
    if (!WriteDataDir(dir / "data")) {
        return false;
    }

    app::Options options;
    // One non-positive dimension is enough for headless: 1280 x 0 opens no window.
    options.headless = run.windowWidth <= 0 || run.windowHeight <= 0;
    if (!options.headless) {
        options.window = app::WindowSize{run.windowWidth, run.windowHeight};
    }
    options.frames = frames;
    options.seed = 1;
    options.saveDir = dir / "save";
    options.dataDir = dir / "data";
    options.bot = run.bot;
    // The presses are timed for a run that begins directly in level 6-10, so a splash run gets
    // neither the script nor the start level.
    if (!run.splash) {
        options.inputFile = dir / "input.jsonl";
        options.start = app::StartLevel{6, 10};
    }
    options.logLevel = engine::LogLevel::Error;

    FrameHook hook(onFrame);
    // The run points the engine at its data copy, removed below; whatever
    // runs next in this process gets the folder it had before.
    const fs::path dataBefore = engine::Resources::DataDirectory();
    // The engine is given the address of a local object, so the hook has to be removed before this
    // function returns.
    engine::Engine::Instance().AddSubsystem(&hook);
    const int exit = app::Run(options);
    engine::Engine::Instance().RemoveSubsystem(&hook);
    engine::Resources::SetDataDirectory(dataBefore);
    // With an error code, a failed clean-up neither throws nor changes the result.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    // A zero exit code alone is not enough: a game that quit early would have rendered fewer
    // frames than asked for.
    return exit == 0 && hook.frames() == frames;
}

// Whole seconds and nanoseconds are joined, so 2 s and 500,000,000 ns give 2.5.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The starting point is arbitrary, so only the difference between two readings means anything;
// setting the system clock does not make it jump.
double WallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Both readings of a pair must come from the same thread.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace benchutil
