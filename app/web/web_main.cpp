// The browser build's entry point. The page passes its address options
// (?start=1-2&bot=1) as arguments, so they go through the same command line
// parser as the desktop's, with the same errors, shown on the page. The
// frame loop is the browser's: one Tick per animation frame.
#include "app/ad_overlay_view.hpp"
#include "app/boot.hpp"
#include "app/command_line.hpp"
#include "app/web/page_tap_point.hpp"
#include "content/authored_data_check.hpp"
#include "content/layout_check.hpp"
#include "engine/application.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/engine.hpp"
#include "engine/file_system.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/settings.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/trace_log_sink.hpp"
#include "engine/wall_clock.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "gameplay/game_controller.hpp"
#include "platform/files/linux_file_system.hpp"
#include "platform/openal/openal_audio_device.hpp"
#include "platform/web/web_backend.hpp"
#include "platform/web/web_storage.hpp"
#include "services/ads/ad_manager.hpp"
#include "services/remote_config/remote_config_source.hpp"
#include "services/service_templates.hpp"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr const char* DATA_DIRECTORY = "/data";
constexpr const char* BAKED_DIRECTORY = "/baked";
// The trace goes to the browser console, one JSON line per record.
constexpr const char* TRACE_TARGET = "/dev/stdout";
constexpr float HEADLESS_FRAME_SECONDS = 1.0f / 60.0f;
constexpr int64_t HEARTBEAT_FRAMES = 60;

void ShowOnPage(const std::string& text) {
    EM_ASM(
        {
            var box = document.getElementById('message');
            if (box) {
                box.textContent = UTF8ToString($0);
                box.style.display = 'block';
            }
        },
        text.c_str());
}

// What the page reads to measure the game: the CPU time of the frames (the
// engine's tick, drawing included) since the last reset.
struct FrameStats {
    int64_t frames = 0;
    double totalMs = 0.0;
    double maxMs = 0.0;
};

struct WebRun {
    app::Options options;
    bool headless = false;
    std::shared_ptr<engine::LogSink> stderrSink;
    std::shared_ptr<engine::LogSink> traceSink;
    std::unique_ptr<platform::WebBackend> backend;
    std::unique_ptr<app::AdOverlayView> adOverlay;
    double lastMs = 0.0;
    int64_t frame = 0;
    bool firstFrameMarked = false;
    bool ended = false;
    FrameStats stats;
    std::string answer; // the text handed to the page by the last query
};

WebRun& Current() {
    static WebRun run;
    return run;
}

void EndRun() {
    WebRun& run = Current();
    if (run.ended) {
        return;
    }
    run.ended = true;
    emscripten_cancel_main_loop();
    engine::Application::NotifyQuit();
    const bool saved = engine::StoredSettings::Save();
    engine::Engine& engine = engine::Engine::Instance();
    engine.Reset();
    run.adOverlay.reset();
    if (run.backend) {
        engine::AudioSystem::Instance().SetDevice(nullptr);
        engine.RemoveSubsystem(run.backend.get());
        run.backend->Close();
    }
    ShowOnPage(saved ? "The game has ended; reload the page to play again."
                     : "The game has ended, but its progress could not be saved.");
}

void Frame() {
    WebRun& run = Current();
    if (engine::Application::QuitRequested() || (run.options.frames && run.frame >= *run.options.frames)) {
        EndRun();
        return;
    }
    if (run.frame % HEARTBEAT_FRAMES == 0) {
        engine::Trace::Write("heartbeat", nullptr);
    }
    const double now = emscripten_get_now();
    const float dt = run.headless ? HEADLESS_FRAME_SECONDS
                                  : static_cast<float>(std::min((now - run.lastMs) / 1000.0, 0.1));
    run.lastMs = now;
    engine::Engine::Instance().Tick(dt);
    const double spent = emscripten_get_now() - now;
    ++run.frame;
    ++run.stats.frames;
    run.stats.totalMs += spent;
    run.stats.maxMs = std::max(run.stats.maxMs, spent);
    if (!run.firstFrameMarked) {
        run.firstFrameMarked = true;
        EM_ASM({ Module.firstFrameAt = performance.now(); });
    }
}

int Start(const app::Options& options) {
    WebRun& run = Current();
    run.options = options;
    engine::Log::SetMinimumLevel(options.logLevel.value_or(engine::LogLevel::Info));
    run.stderrSink = std::make_shared<engine::StderrLogSink>();
    engine::Log::AddSink(run.stderrSink);
    if (engine::Trace::Open(TRACE_TARGET)) {
        run.traceSink = std::make_shared<engine::TraceLogSink>();
        engine::Log::AddSink(run.traceSink);
    }

    engine::Resources::SetDataDirectory(options.dataDir.empty() ? std::filesystem::path(DATA_DIRECTORY)
                                                                : options.dataDir);
    if (options.checkData) {
        std::ostringstream report;
        const int code = AuthoredDataCheck::Run(engine::Resources::DataDirectory(), report);
        std::cout << report.str();
        ShowOnPage(report.str());
        return code;
    }
    if (options.checkLayout) {
        Zelmar::ServiceTemplates::Register();
        std::ostringstream report;
        const int code = LayoutCheck::RunAndReport(report);
        std::cout << report.str();
        ShowOnPage(report.str());
        return code;
    }

    const uint32_t seed =
        options.seed.value_or(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    engine::Random::InitState(seed);
    engine::Log::Info("Random seed " + std::to_string(seed));

    run.headless = options.headless;
    engine::Application::isHeadless = run.headless;
    engine::Application::platform = "WebGL";
    engine::WallClock::UseSimulated(run.headless);

    std::ostringstream errors;
    std::streambuf* previous = std::cerr.rdbuf(errors.rdbuf());
    const int startExit = app::CheckStartLevel(options);
    std::cerr.rdbuf(previous);
    if (startExit != 0) {
        std::cerr << errors.str();
        ShowOnPage(errors.str());
        return startExit;
    }
    engine::FileSystem::Install(&platform::LinuxFileSystem::Shared());
    engine::StoredSettings::Open(options.saveDir.empty() ? std::filesystem::path(platform::WebStorage::SAVE_DIRECTORY)
                                                         : options.saveDir);
    engine::StoredSettings::SetWrittenListener([] { platform::WebStorage::Persist(); });

    if (!options.inputFile.empty() && !engine::ScriptedInput::Load(options.inputFile)) {
        ShowOnPage("starhop: --input: cannot read " + options.inputFile.string());
        return 2;
    }
    if (!options.recordFile.empty() && !engine::InputRecorder::Open(options.recordFile)) {
        ShowOnPage("starhop: --record: cannot write " + options.recordFile.string());
        return 2;
    }

    Zelmar::ServiceTemplates::Register();
    Zelmar::RemoteConfig::RemoteConfigSource::Set(options.remoteConfig);
    if (options.ads) {
        Zelmar::Ads::AdManager::SetFakeAdsOverride(*options.ads == app::AdsMode::Fake);
    }
    previous = std::cerr.rdbuf(errors.rdbuf());
    const int bootExit = app::BootGame(options);
    std::cerr.rdbuf(previous);
    if (bootExit != 0) {
        std::cerr << errors.str();
        ShowOnPage(errors.str());
        return bootExit;
    }

    engine::Engine& engine = engine::Engine::Instance();
    if (!run.headless) {
        platform::WebConfig config;
        config.bakedDirectory = BAKED_DIRECTORY;
        run.backend = std::make_unique<platform::WebBackend>();
        std::string error;
        if (!run.backend->Open(config, error)) {
            engine.Reset();
            ShowOnPage("starhop: " + error);
            return 1;
        }
        engine.AddSubsystem(run.backend.get());
        // The browser lets sound start only after the player's first touch
        // or key; until then the game plays on with its sounds held.
        std::string audioError;
        if (auto audio = platform::OpenAlAudioDevice::Open(audioError)) {
            engine::Log::Info("Sound through OpenAL on " + audio->deviceName());
            engine::AudioSystem::Instance().SetDevice(std::move(audio));
        } else {
            engine::Log::Info("Playing without sound: " + audioError);
        }
        run.adOverlay = std::make_unique<app::AdOverlayView>(*run.backend);
    }
    if (engine::Application::targetFrameRate <= 0) {
        engine::Application::targetFrameRate = 60;
    }
    run.lastMs = emscripten_get_now();
    // The browser's animation frames pace the loop (the display's rate).
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

} // namespace

extern "C" {

// The point a tap on the named button (or on-screen control) lands on, as
// page (CSS) coordinates "{"x":..,"y":..}", or "" when none by that name
// shows and takes a tap there. For
// the page's own tools and the browser test, which taps like a player.
EMSCRIPTEN_KEEPALIVE const char* starhop_tap_point(const char* buttonName) {
    WebRun& run = Current();
    run.answer.clear();
    if (!run.backend || buttonName == nullptr) {
        return run.answer.c_str();
    }
    if (const std::optional<engine::Vector2> reference = app::PageTapTarget(buttonName)) {
        const app::PagePoint p = app::PageTapPoint(*reference, run.backend->layout());
        run.answer = "{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + "}";
    }
    return run.answer.c_str();
}

// Where the player character and the HUD's score are on the page, for the
// browser test's look at a screenshot: {"player":{"x","y","colors":[[r,g,b]]},
// "hud":{"x0","y0","x1","y1"},"held":[control paths]}, the first two null
// while not shown; "held" lists the run and jump controls held now. Page (CSS)
// coordinates; colours 0..255 before lighting.
EMSCRIPTEN_KEEPALIVE const char* starhop_probe() {
    WebRun& run = Current();
    nlohmann::json answer = {{"player", nullptr}, {"hud", nullptr}};
    if (run.backend) {
        const platform::CanvasLayout& layout = run.backend->layout();
        auto toPage = [&layout](float sx, float sy) {
            return std::pair<double, double>{
                layout.left + static_cast<double>(sx) * layout.cssWidth / layout.pixelWidth,
                layout.top + (layout.pixelHeight - static_cast<double>(sy)) * layout.cssHeight / layout.pixelHeight};
        };
        engine::Camera* camera = engine::Camera::main();
        if (camera && GameController::HasInstance()) {
            if (engine::SceneObject* player = GameController::Instance().player.Get();
                player && player->activeInHierarchy()) {
                const engine::Vector3 screen = camera->WorldToScreenPoint(player->transform().position());
                const auto [x, y] = toPage(screen.x, screen.y);
                std::vector<engine::MeshRenderer*> meshes;
                player->GetComponentsInChildren(meshes);
                nlohmann::json colors = nlohmann::json::array();
                for (const engine::MeshRenderer* mesh : meshes) {
                    for (const engine::Material& m : mesh->materials) {
                        colors.push_back({std::lround(m.color.r * 255.0f), std::lround(m.color.g * 255.0f),
                                          std::lround(m.color.b * 255.0f)});
                    }
                }
                answer["player"] = {{"x", x}, {"y", y}, {"colors", colors}};
            }
        }
        std::vector<engine::RectTransform*> rects;
        engine::FindObjectsOfType(rects);
        for (engine::RectTransform* rect : rects) {
            if (rect->gameObject().name == "ScoreText") {
                const engine::Rect r = rect->ScreenRect();
                const auto [left, bottom] = toPage(r.x, r.y);
                const auto [right, top] = toPage(r.x + r.width, r.y + r.height);
                answer["hud"] = {{"x0", left}, {"y0", top}, {"x1", right}, {"y1", bottom}};
            }
        }
    }
    // The run and jump controls held now (by the on-screen pads or keys).
    nlohmann::json held = nlohmann::json::array();
    for (const char* control : {"<Keyboard>/a", "<Keyboard>/d", "<Keyboard>/space"}) {
        if (engine::InputState::Current().IsPressed(control)) {
            held.push_back(control);
        }
    }
    answer["held"] = held;
    run.answer = answer.dump();
    return run.answer.c_str();
}

// {"frames":N,"meanMs":..,"maxMs":..,"drawn":N} since the last reset.
EMSCRIPTEN_KEEPALIVE const char* starhop_frame_stats() {
    WebRun& run = Current();
    const FrameStats& s = run.stats;
    const double mean = s.frames > 0 ? s.totalMs / static_cast<double>(s.frames) : 0.0;
    run.answer = "{\"frames\":" + std::to_string(s.frames) + ",\"meanMs\":" + std::to_string(mean) +
                 ",\"maxMs\":" + std::to_string(s.maxMs) +
                 ",\"drawn\":" + std::to_string(run.backend ? run.backend->framesDrawn() : 0) + "}";
    return run.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void starhop_reset_frame_stats() { Current().stats = FrameStats{}; }

} // extern "C"

int main(int argc, char** argv) {
    // When the download and the page's start-up were done, for the page's
    // own measure of its start (first frame: Module.firstFrameAt).
    EM_ASM({ Module.mainStartedAt = performance.now(); });
    try {
        app::Options options;
        std::ostringstream out, err;
        const app::CommandLine::Result parsed = app::CommandLine::Parse(argc, argv, options, out, err);
        if (!out.str().empty()) {
            std::cout << out.str();
        }
        if (!parsed.run) {
            std::cerr << err.str();
            // The first line says what is wrong; the usage follows it.
            ShowOnPage(err.str().empty() ? out.str() : err.str());
            return parsed.exitCode;
        }
        return Start(options);
    } catch (const std::exception& e) {
        ShowOnPage(std::string("starhop: fatal: ") + e.what());
        return 1;
    }
}
