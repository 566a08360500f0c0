#include "busy_level.hpp"

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/engine.hpp"
#include "engine/subsystem.hpp"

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

// Takes its turn in every frame's render phase.
class FrameHook final : public engine::Subsystem {
public:
    explicit FrameHook(const std::function<void(int64_t)>& onFrame) : onFrame_(onFrame) {}
    void Render() override { onFrame_(++frames_); }
    int64_t frames() const { return frames_; }

private:
    const std::function<void(int64_t)>& onFrame_;
    int64_t frames_ = 0;
};

} // namespace

bool RunBusyLevel(int64_t frames, bool bot, const std::function<void(int64_t)>& onFrame) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("starhop_busy_level_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / "settings.json") << SETTINGS;
    std::ofstream(dir / "input.jsonl") << INPUT;

    app::Options options;
    options.headless = true;
    options.frames = frames;
    options.seed = 1;
    options.saveDir = dir / "save";
    options.bot = bot;
    options.inputFile = dir / "input.jsonl";
    options.start = app::StartLevel{6, 10};
    options.logLevel = engine::LogLevel::Error;

    FrameHook hook(onFrame);
    engine::Engine::Instance().AddSubsystem(&hook);
    const int exit = app::Run(options);
    engine::Engine::Instance().RemoveSubsystem(&hook);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return exit == 0 && hook.frames() == frames;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace benchutil
