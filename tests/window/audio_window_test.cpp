// Sound through OpenAL on a null output (no sound card needed), and the
// windowed game with its real audio back-end, or without one.
#include "engine/audio/audio_clip.hpp"
#include "platform/openal/openal_audio_device.hpp"
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"
#include "support/trace_records.hpp"
#include "support/window_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Tests sound at two levels: the OpenAL device driven directly, and the whole game run with a
// chosen output. The first test follows voices through start, natural end, pause and stop by
// asking IsPlaying. The second runs the game through RunStarhop once for each driver name and
// judges it by its exit code and the records in its trace. Both choose the output with
// ALSOFT_DRIVERS, which has to be set before OpenAL starts up because the library reads it then.
class AudioWindowTest : public testsupport::WindowFixture {};

// Waits up to `bound` of wall time for `done`.
template <class F>
bool WaitFor(F done, std::chrono::milliseconds bound) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    // The condition is tested before the clock, so it is asked at least once even with a zero
    // bound, and once more after the last sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(OpenAlAudioDeviceTest, ANullOutputPlaysAClipForItsLengthAndHoldsItWhilePaused) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    auto device = platform::OpenAlAudioDevice::Open(error);
    ASSERT_NE(device, nullptr) << error;
    engine::AudioClip clip("tone", std::vector<int16_t>(2205, 1000), 22050); // 0.1 s
    // The defaults must not loop, since the wait below needs this voice to end by itself.
    engine::VoiceSettings once;
    const auto start = std::chrono::steady_clock::now();
    const uint64_t voice = device->Start(clip, once);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    ASSERT_TRUE(WaitFor([&] { return !device->IsPlaying(voice); }, std::chrono::milliseconds(5000)));
    // The clip lasts 2205 / 22050 = 100 ms. The 20 ms of room allows for coarse timing but still
    // fails a voice that ends at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));

    engine::VoiceSettings loop;
    loop.loop = true;
    const uint64_t looping = device->Start(clip, loop);
    device->SetPaused(true);
    // Longer than the 100 ms clip, so the hold outlasts one full pass of the loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    device->Advance(0.15f);
    EXPECT_TRUE(device->IsPlaying(looping)) << "a held voice still counts as playing";
    device->SetPaused(false);
    EXPECT_TRUE(device->IsPlaying(looping));
    device->Stop(looping);
    EXPECT_FALSE(device->IsPlaying(looping));
    // Sources are reused: many sounds one after another never run out.
    for (int i = 0; i < 100; ++i) {
        const uint64_t v = device->Start(clip, once);
        // Zero means that no voice was started, so the index in the message tells after how many
        // sounds the sources ran out.
        ASSERT_NE(v, 0u) << i;
        device->Stop(v);
    }
}

TEST_F(AudioWindowTest, AWindowedLevelPlaysWithTheRealBackEndOrSilentlyWithoutAnOutput) {
    struct Case {
        const char* drivers;
        const char* logLine;
    };
    // "none-such" names no OpenAL driver, as on a machine without sound.
    const Case cases[] = {{"null", "Sound through OpenAL"}, {"none-such", "Playing without sound"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drivers);
        // A new directory for each driver keeps one run's save and trace out of the next. It has
        // to outlive the reading of the trace below.
        const testsupport::TempDir dir;
        const auto trace = dir / "trace.jsonl";
        const testsupport::Exit run = testsupport::RunStarhop(
            {"--start", "1-1", "--frames", "420", "--bot", "--seed", "2", "--save-dir", (dir / "save").string(),
             "--trace", trace.string()},
            dir.path(), std::chrono::seconds(0), {{"ALSOFT_DRIVERS", c.drivers}});
        ASSERT_EQ(run.code, 0) << run.err;
        int sounds = 0, errors = 0, info = 0;
        for (const nlohmann::json& r : testsupport::TraceRecords(trace)) {
            sounds += r.value("kind", "") == "sound" ? 1 : 0;
            // The empty default lets records without a kind pass through uncounted.
            if (r.value("kind", "") == "log") {
                const std::string text = r.value("text", "");
                errors += r.value("level", "") == "error" ? 1 : 0;
                info += text.find(c.logLine) != std::string::npos ? 1 : 0;
            }
        }
        // Exactly one record may carry the line: zero means the wrong back-end was chosen, two
        // that it was announced twice.
        EXPECT_EQ(info, 1);
        EXPECT_EQ(errors, 0);
        // This holds for the silent run too, so sounds are traced whether or not an output exists.
        EXPECT_GT(sounds, 0) << "the level's effects were started";
    }
}
