#include "app/run.hpp"

#include "app/boot.hpp"
#include "app/data_location.hpp"
#include "app/screen_gallery.hpp"
#include "screens/text_keys.hpp"
#include "ui/texts.hpp"
#include "engine/input/input_system.hpp"
#include "engine/application.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/engine.hpp"
#include "engine/file_system.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/settings.hpp"
#include "engine/trace.hpp"
#include "engine/trace_log_sink.hpp"
#include "engine/wall_clock.hpp"
#include "content/authored_data_check.hpp"
#include "services/ads/ad_manager.hpp"
#include "services/remote_config/remote_config_source.hpp"
#include "content/layout_check.hpp"
#include "gameplay/game_settings.hpp"
#include "engine/render/screen.hpp"
#include "services/service_templates.hpp"
#include "platform/files/linux_file_system.hpp"

#ifdef STARHOP_WINDOW_BACKEND
#include "app/ad_overlay_view.hpp"
#include "platform/openal/openal_audio_device.hpp"
#include "platform/openal/sound_outputs.hpp"
#include "platform/sdl_gl/art_limits.hpp"
#include "platform/sdl_gl/window_backend.hpp"
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace app {

namespace {

// Headless runs step a fixed 1/60 s so every run of the same options plays
// the same frames.
constexpr float HEADLESS_FRAME_SECONDS = 1.0f / 60.0f;
// A "heartbeat" trace line every this many frames shows a watcher (the soak)
// that frames still advance while nothing else is traced, e.g. on a panel.
constexpr int64_t HEARTBEAT_FRAMES = 60;

#ifdef STARHOP_WINDOW_BACKEND
constexpr bool WINDOW_BACKEND_BUILT = true;
#else
constexpr bool WINDOW_BACKEND_BUILT = false;
#endif

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

// Ctrl-C, a TERM or a HUP (the terminal or session went away) ends the run
// through the normal quit, which saves.
class StopSignals final {
public:
    StopSignals() {
        stopSignal = 0;
        previousInt_ = std::signal(SIGINT, OnStopSignal);
        previousTerm_ = std::signal(SIGTERM, OnStopSignal);
        previousHup_ = std::signal(SIGHUP, OnStopSignal);
    }
    ~StopSignals() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
        std::signal(SIGHUP, previousHup_);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    bool Raised() const { return stopSignal != 0; }

private:
    void (*previousInt_)(int) = SIG_DFL;
    void (*previousTerm_)(int) = SIG_DFL;
    void (*previousHup_)(int) = SIG_DFL;
};

// The log sinks and minimum level of this run, put back when it ends so a
// caller (a test) gets the log as it was.
class RunLog final {
public:
    explicit RunLog(const Options& options) : previousMinimum_(engine::Log::MinimumLevel()) {
        engine::Log::SetMinimumLevel(options.logLevel.value_or(engine::LogLevel::Info));
        stderrSink_ = std::make_shared<engine::StderrLogSink>();
        engine::Log::AddSink(stderrSink_);
        if (!options.traceFile.empty() && engine::Trace::Open(options.traceFile)) {
            traceSink_ = std::make_shared<engine::TraceLogSink>();
            engine::Log::AddSink(traceSink_);
        }
    }
    ~RunLog() {
        if (traceSink_) {
            engine::Log::RemoveSink(traceSink_);
            engine::Trace::Close();
        }
        engine::Log::RemoveSink(stderrSink_);
        engine::Log::SetMinimumLevel(previousMinimum_);
    }
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

private:
    engine::LogLevel previousMinimum_;
    std::shared_ptr<engine::LogSink> stderrSink_;
    std::shared_ptr<engine::LogSink> traceSink_;
};

// Options given on the command line that nothing in this build acts on yet;
// each drops out of this list as its back-end or game part arrives.
std::vector<std::string> UnusedOptions(const Options& o) {
    std::vector<std::string> names;
    auto add = [&](bool given, const char* name) {
        if (given) {
            names.emplace_back(name);
        }
    };
    // The window options act only when a window is opened.
    const bool windowed = WINDOW_BACKEND_BUILT && !o.headless;
    add(!windowed && !o.screenshotFile.empty(), "--screenshot");
    add(!windowed && o.fullscreen, "--fullscreen");
    add(!windowed && o.window.has_value(), "--window");
    add(!o.bot && o.botSkill.has_value(), "--bot-skill");
    return names;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) {
        text += (text.empty() ? "" : ", ") + p;
    }
    return text;
}

uint32_t SeedFromClock() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    const auto bits = static_cast<uint64_t>(ticks);
    return static_cast<uint32_t>(bits ^ (bits >> 32));
}

} // namespace

int Run(const Options& options) {
    RunLog runLog(options);
    // Nothing in the game reads the sound history (the trace shows what
    // played), and a record per sound would allocate in every busy frame.
    struct RestoreHistory {
        bool keep = engine::AudioSystem::Instance().keepsHistory();
        ~RestoreHistory() { engine::AudioSystem::Instance().KeepHistory(keep); }
    } restoreHistory;
    engine::AudioSystem::Instance().KeepHistory(false);

    engine::Resources::SetDataDirectory(options.dataDir.empty() ? DataLocation::Default() : options.dataDir);
    Zelmar::UI::Texts::SetLanguage(options.language);
    if (options.checkData) {
        return AuthoredDataCheck::Run(engine::Resources::DataDirectory(), std::cout);
    }
    if (options.checkLayout) {
        Zelmar::ServiceTemplates::Register();
        return LayoutCheck::RunAndReport(std::cout);
    }
    if (!options.galleryDir.empty()) {
        Zelmar::ServiceTemplates::Register();
        return ScreenGallery::Run(options.galleryDir, std::cout, std::cerr);
    }

    engine::Log::Info("Authored data from " + engine::Resources::DataDirectory().string());
    const uint32_t seed = options.seed.value_or(SeedFromClock());
    engine::Random::InitState(seed);
    engine::Log::Info("Random seed " + std::to_string(seed));

    const bool headless = options.headless || !WINDOW_BACKEND_BUILT;
    if (!options.headless && !WINDOW_BACKEND_BUILT) {
        engine::Log::Info("The window back-end is not built; running headless");
    }
    engine::Application::isHeadless = headless;
    engine::WallClock::UseSimulated(headless);
#ifdef STARHOP_WINDOW_BACKEND
    if (!headless) {
        // It sets an environment variable: before any thread starts.
        platform::SoundOutputs::SkipUnreachable();
    }
#endif

    if (const int startExit = CheckStartLevel(options); startExit != 0) {
        return startExit;
    }
    engine::FileSystem::Install(&platform::LinuxFileSystem::Shared());
    engine::StoredSettings::Open(options.saveDir.empty() ? engine::StoredSettings::DefaultDirectory()
                                                         : options.saveDir);
    // The player's settings (volumes, keys, full screen) hold from the first frame.
    GameSettings::Instance().Load();
    if (options.fullscreen) {
        engine::Screen::SetFullScreen(true);
    }

    if (auto unused = UnusedOptions(options); !unused.empty()) {
        engine::Log::Info("Options without effect in this build: " + Join(unused));
    }

    if (!options.inputFile.empty() && !engine::ScriptedInput::Load(options.inputFile)) {
        std::cerr << "starhop: --input: cannot read " << options.inputFile.string() << '\n';
        return 2;
    }
    if (!options.recordFile.empty() && !engine::InputRecorder::Open(options.recordFile)) {
        std::cerr << "starhop: --record: cannot write " << options.recordFile.string() << '\n';
        return 2;
    }

    // The service managers come from their templates on first use; the
    // command line picks the remote-configuration source and the ad mode.
    Zelmar::ServiceTemplates::Register();
    Zelmar::RemoteConfig::RemoteConfigSource::Set(options.remoteConfig);
    if (options.ads) {
        Zelmar::Ads::AdManager::SetFakeAdsOverride(*options.ads == AdsMode::Fake);
    }

    // A game that cannot start (a --start position outside the tables) has
    // loaded nothing and saves nothing.
    if (const int bootExit = BootGame(options); bootExit != 0) {
        return bootExit;
    }

    StopSignals signals;
    engine::Engine& engine = engine::Engine::Instance();
#ifdef STARHOP_WINDOW_BACKEND
    std::unique_ptr<platform::WindowBackend> window;
    std::unique_ptr<AdOverlayView> adOverlay;
    if (!headless) {
        platform::WindowConfig config;
        if (options.window) {
            config.window.width = options.window->width;
            config.window.height = options.window->height;
        }
        config.window.fullscreen = engine::Screen::fullScreen();
        config.screenshotFile = options.screenshotFile;
        config.screenshotFrame = options.screenshotFrame.value_or(1);
        config.dataDirectory = engine::Resources::DataDirectory();
        config.window.title = Zelmar::UI::Texts::Get(TextKeys::APP_TITLE);
        config.bakedDirectory = DataLocation::BakedDefault();
        // The hero in its first suit (also the installed icon).
        config.iconFile = config.dataDirectory / platform::WINDOW_ICON;
        window = std::make_unique<platform::WindowBackend>();
        std::string error;
        if (!window->Open(config, error)) {
            std::cerr << "starhop: " << error << "; run with --headless to play without a window\n";
            engine.Reset();
            return 1;
        }
        engine.AddSubsystem(window.get());
        // A desktop player is taken to be at the keyboard until another
        // device is used: the hints name keys, not taps.
        engine::InputSystem::Instance().SetDefaultDevice(engine::InputDeviceKind::Keyboard);
        // Without an output (a server, a virtual display) the game plays on
        // silently, keeping the same sound timing.
        std::string audioError;
        if (auto audio = platform::OpenAlAudioDevice::Open(audioError)) {
            engine::Log::Info("Sound through OpenAL on " + audio->deviceName());
            engine::AudioSystem::Instance().SetDevice(std::move(audio));
        } else {
            engine::Log::Info("Playing without sound: " + audioError);
        }
        adOverlay = std::make_unique<AdOverlayView>(*window);
        // Until the game sets its own rate, a window without vsync (a virtual
        // display) would spin through the splash as fast as it can.
        if (engine::Application::targetFrameRate <= 0) {
            engine::Application::targetFrameRate = 60;
        }
    }
#endif
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (signals.Raised()) {
            engine::Application::Quit();
        }
        if (engine::Application::QuitRequested()) {
            break;
        }
        if (frame % HEARTBEAT_FRAMES == 0) {
            engine::Trace::Write("heartbeat", nullptr);
        }
        if (headless) {
            // Outside work (a fetch) runs in real time while frames here are
            // simulated: wait for its answer, so it lands on the same frame
            // in every run. Each piece of work is bounded by its own
            // time-outs; the slices keep a stop signal heard.
            while (!signals.Raised() &&
                   !engine::MainThread::WaitForOutsideWork(std::chrono::milliseconds(100))) {
            }
            engine.Tick(HEADLESS_FRAME_SECONDS);
            continue;
        }
        // A window runs on real time; a long stall (a dragged window) counts
        // as a tenth of a second so the game never jumps far ahead.
        auto now = Clock::now();
        float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        engine.Tick(dt);
        if (engine::Application::targetFrameRate > 0) {
            // Vsync usually paces the loop; this keeps it at the target when not.
            auto budget = std::chrono::duration<double>(1.0 / engine::Application::targetFrameRate);
            auto spent = Clock::now() - now;
            if (spent < budget) {
                std::this_thread::sleep_for(budget - spent);
            }
        }
    }

    engine::Application::NotifyQuit();
    const bool saved = engine::StoredSettings::Save();
    // Tear the scenes down while the log and the trace are still there for
    // their OnDisable/OnDestroy hooks.
    engine.Reset();
#ifdef STARHOP_WINDOW_BACKEND
    adOverlay.reset();
    if (window) {
        engine::AudioSystem::Instance().SetDevice(nullptr);
        engine.RemoveSubsystem(window.get());
        window->Close();
    }
#endif
    return saved ? 0 : 1;
}

} // namespace app
