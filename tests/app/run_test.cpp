/*
 * Drives app::Run headless inside the test process and checks its frame count, clock, saved file
 * and exit code. The first two tests register a probe subsystem, which the loop calls once per
 * frame; the probe counts the calls, notes the clock and may ask to quit. Engine, settings and
 * clock are shared by the whole process, so the fixture resets them around each test.
 */
#include "app/run.hpp"

#include "engine/application.hpp"
#include "engine/engine.hpp"
#include "engine/settings.hpp"
#include "engine/subsystem.hpp"
#include "engine/wall_clock.hpp"
#include "support/engine_reset.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

using engine::StoredSettings;
using engine::WallClock;

namespace {

// Counts frames from inside the loop and asks to quit at a chosen one.
class FrameProbe final : public engine::Subsystem {
public:
    explicit FrameProbe(int quitAt) : quitAt_(quitAt) {}
    void PollInput() override {
        // Counting comes before the comparison, so a quit at 5 is asked for during the fifth call.
        // The fixture's default of -1 is never reached, and such a run ends by its frame limit.
        if (++frames == quitAt_) {
            engine::Application::Quit();
        }
        simulated = WallClock::IsSimulated();
        lastNow = WallClock::Now().seconds;
    }
    int frames = 0;
    bool simulated = false;
    double lastNow = 0.0;

private:
    int quitAt_;
};

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine({.settings = true});
        options.headless = true;
        options.seed = 1;
        options.saveDir = dir / "save";
    }
    void TearDown() override {
        // The engine was given a pointer to a member of this fixture, so the probe must come off
        // before the fixture is destroyed.
        engine::Engine::Instance().RemoveSubsystem(&probe);
        engine::Engine::Instance().Reset();
        StoredSettings::Reset();
        WallClock::UseSimulated(false);
    }
    testsupport::TempDir dir;
    app::Options options;
    FrameProbe probe{-1};
};

TEST_F(RunTest, RunsTheGivenFramesOnTheSimulatedClockThenSaves) {
    engine::Engine::Instance().AddSubsystem(&probe);
    WallClock::SetSimulated(engine::DateTime{1000.0});
    options.frames = 30;

    EXPECT_EQ(app::Run(options), 0);

    EXPECT_EQ(probe.frames, 30);
    // The last frame saw the clock advanced by every frame's real time.
    EXPECT_TRUE(probe.simulated);
    // Thirty frames of 1/60 s add half a second, so the last poll reads 1000.5.
    EXPECT_NEAR(probe.lastNow, 1000.0 + 30.0 / 60.0, 1e-6);
    EXPECT_TRUE(std::filesystem::exists(dir / "save" / "settings.json"));
}

TEST_F(RunTest, QuitRequestEndsTheLoopAfterThatFrame) {
    // Assigned before registration; the member keeps its address, so the pointer handed over next
    // stays valid.
    probe = FrameProbe(5);
    engine::Engine::Instance().AddSubsystem(&probe);
    options.frames = 100;

    EXPECT_EQ(app::Run(options), 0);

    EXPECT_EQ(probe.frames, 5);
}

TEST_F(RunTest, UnsavableSettingsMakeTheExitCodeOne) {
    // A plain file stands where a parent folder is needed, so the save folder cannot be created
    // beneath it.
    testsupport::WriteFileText(dir / "file", "x");
    options.saveDir = dir / "file" / "save";
    options.frames = 1;

    EXPECT_EQ(app::Run(options), 1);
}

} // namespace
