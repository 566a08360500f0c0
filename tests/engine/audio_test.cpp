// The engine's sound: clips read from WAV, the silent device's clock, the
// music channel's cross-fade and ducking, channel volumes, and the pause
// that losing the focus brings.
#include "engine_fixture.hpp"

#include "engine/application.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/silent_audio_device.hpp"
#include "engine/resources.hpp"
#include "engine/routine.hpp"
#include "engine/time.hpp"
#include "support/temp_dir.hpp"

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sixty of these make a second, so the frame counts below convert directly: 30 frames are 0.5 s.
constexpr float FRAME = 1.0f / 60.0f;

// WAV stores its numbers lowest byte first: 1000, or 0x3E8, becomes E8 03 00 00. U16 does the same
// with two bytes.
std::string U32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return s;
}
std::string U16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// A WAV file of the given layout holding `data` as its sample bytes.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
    // Sixteen bytes: format, channels, rate, bytes per second, bytes per sample frame, bits.
    // Stereo at 8000 Hz and 16 bits gives 8000 * 2 * 16 / 8 = 32000 bytes per second and 4 per
    // frame.
    std::string fmt = U16(format) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) +
                      U16(static_cast<uint16_t>(channels * bits / 8)) + U16(bits);
    // Each chunk's size counts its payload without the eight-byte chunk header; the RIFF size
    // counts what follows its own size field, beginning with "WAVE".
    std::string body = "WAVE" + std::string("fmt ") + U32(static_cast<uint32_t>(fmt.size())) + fmt + "data" +
                       U32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + U32(static_cast<uint32_t>(body.size())) + body;
}

// The sample count is seconds times rate, cut to a whole number: 0.5 s at the default 1000 Hz is
// 500 samples. The low rate keeps clips of several seconds small.
std::shared_ptr<engine::AudioClip> Silence(const std::string& name, float seconds, int rate = 1000) {
    return std::make_shared<engine::AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * static_cast<float>(rate)), 0),
                                               rate);
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Tests that use voice numbers 1 and 2 directly rely on the numbering starting afresh
        // here.
        audio().SetDevice(nullptr);
    }
    static engine::AudioSystem& audio() { return engine::AudioSystem::Instance(); }
    // The cast is unchecked, so it is valid only while the system runs on the silent device; a
    // test that installs another device must not call this.
    engine::SilentAudioDevice& silent() { return static_cast<engine::SilentAudioDevice&>(audio().device()); }
    // Frames until `voice` stops playing, up to `limit`; -1 if it plays on.
    int FramesUntilSilent(uint64_t voice, int limit) {
        // The check follows the frame, so the result is the number of frames run and is at least
        // 1.
        for (int f = 1; f <= limit; ++f) {
            Frames(1, FRAME);
            if (!audio().IsPlaying(voice)) {
                return f;
            }
        }
        return -1;
    }
};

TEST_F(AudioTest, WavFilesAreReadOrRefusedWithAReason) {
    engine::AudioClip* clip = nullptr;
    std::string error;
    // 16-bit stereo is mixed down to mono.
    std::string stereo = U16(1000) + U16(3000) + U16(static_cast<uint16_t>(-2000)) + U16(0);
    ASSERT_TRUE(engine::AudioClip::FromWav("s", Wav(1, 2, 8000, 16, stereo), clip, error)) << error;
    // FromWav hands the clip over as a raw pointer that the caller must delete.
    std::unique_ptr<engine::AudioClip> owned(clip);
    EXPECT_EQ(clip->sampleRate(), 8000);
    // Each pair of left and right becomes its average: (1000 + 3000) / 2 = 2000 and (-2000 + 0) /
    // 2 = -1000. Two frames remain, which is what the length below counts.
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{2000, -1000}));
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 8000.0f);
    // 8-bit samples are unsigned around 128.
    ASSERT_TRUE(engine::AudioClip::FromWav("b", Wav(1, 1, 8000, 8, std::string{'\x80', '\xff', '\x00'}), clip, error));
    // Taking the new clip frees the stereo one; from here clip and owned refer to the same object.
    owned.reset(clip);
    // Each byte has 128 subtracted and is scaled by 256: 0x80 gives 0, 0xFF gives 127 * 256 and
    // 0x00 gives -128 * 256, the lowest 16-bit value.
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{0, 127 * 256, -128 * 256}));

    struct Bad {
        std::string bytes;
        const char* reason;
    };
    // This file is 48 bytes long: 12 of RIFF header, 24 of fmt chunk, 8 of data header and 4 of
    // samples. Cutting 2 bytes leaves the data chunk announcing more than is there, and keeping 36
    // ends the file right after fmt.
    std::string valid = Wav(1, 1, 8000, 16, U16(1) + U16(2));
    const Bad cases[] = {
        {"", "not a RIFF/WAVE"},
        {"RIFF\x04\x00\x00\x00WAVX", "not a RIFF/WAVE"},
        {Wav(3, 1, 8000, 32, U32(0)), "only uncompressed PCM"},
        {Wav(1, 6, 8000, 16, U16(0)), "unsupported layout"},
        {valid.substr(0, valid.size() - 2), "runs past the end"},
        {valid.substr(0, 36), "no data chunk"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.reason);
        // Cleared so that the previous case's reason can't satisfy the search below.
        error.clear();
        EXPECT_FALSE(engine::AudioClip::FromWav("x", b.bytes, clip, error));
        // On the first round clip still points at the 8-bit clip, so this proves that a refusal
        // writes null to it.
        EXPECT_EQ(clip, nullptr);
        EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    }
}

// A clip read from a file holds its samples only while a device wants them:
// the length is known at once, the samples come back from the file when
// asked for again, and a file changed since is not played as the old clip.
TEST_F(AudioTest, AFileClipDecodesWhenAskedAndGivesItsSamplesBack) {
    testsupport::TempDir dir;
    const std::filesystem::path file = dir / "tone.wav";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the clip is read.
    std::ofstream(file, std::ios::binary) << Wav(1, 1, 8000, 16, U16(100) + U16(200) + U16(300));
    engine::AudioClip* made = nullptr;
    std::string error;
    ASSERT_TRUE(engine::AudioClip::FromWavFile("tone", file, made, error)) << error;
    std::unique_ptr<engine::AudioClip> clip(made);
    // The length is checked before any call to samples(), and the next line confirms that asking
    // for it decoded nothing.
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000.0f);
    EXPECT_FALSE(clip->samplesHeld());
    const std::vector<int16_t> expected{100, 200, 300};
    EXPECT_EQ(clip->samples(), expected);
    EXPECT_TRUE(clip->samplesHeld());
    clip->ReleaseSamples();
    EXPECT_FALSE(clip->samplesHeld());
    EXPECT_EQ(clip->samples(), expected);

    clip->ReleaseSamples();
    // The file is replaced while the samples are released, which forces the next samples() call to
    // read the changed file. It then gives no samples, while the length keeps its first value.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << Wav(1, 1, 8000, 16, U16(1));
    EXPECT_TRUE(clip->samples().empty());
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000.0f);

    // A clip made from samples in memory keeps them: nothing could bring them back.
    auto silence = Silence("quiet", 0.01f);
    silence->ReleaseSamples();
    EXPECT_EQ(silence->samples().size(), 10u);

    // made still holds the address of the clip owned above; the failed call must overwrite it with
    // null.
    EXPECT_FALSE(engine::AudioClip::FromWavFile("none", dir / "missing.wav", made, error));
    EXPECT_EQ(made, nullptr);
}

TEST_F(AudioTest, ClipsComeFromTheDataFolderAndAMissingOneWarnsOnce) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "sound");
    {
        std::ofstream out(dir / "sound" / "beep.wav", std::ios::binary);
        // The 600 zero bytes are 300 samples of 16 bits. The enclosing block closes the stream
        // before the clip is looked up.
        out << Wav(1, 1, 1000, 16, std::string(600, '\0')); // 0.3 s
    }
    engine::Resources::SetDataDirectory(dir.path());
    const uint64_t beep = audio().PlayEffect("beep");
    ASSERT_NE(beep, 0u);
    EXPECT_TRUE(audio().IsPlaying(beep));
    EXPECT_EQ(audio().PlayEffect("absent"), 0u);
    // The second request fails like the first but adds no further warning, as the count of 1
    // shows.
    EXPECT_EQ(audio().PlayEffect("absent"), 0u);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "absent.wav"), 1);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
    // Only what actually started is on record.
    ASSERT_EQ(audio().history().size(), 1u);
    EXPECT_EQ(audio().history()[0].clip, "beep");
}

TEST_F(AudioTest, ASoundPlaysForItsLengthOverPitchInRealTime) {
    audio().AddClip(Silence("half", 0.5f));
    struct Case {
        float pitch;
        float timeScale;
        int frames; // of 1/60 s until it ends
    };
    // The game's time scale does not stretch sounds: they run on real time.
    const Case cases[] = {{1.0f, 1.0f, 30}, {2.0f, 1.0f, 15}, {0.5f, 1.0f, 60}, {1.0f, 0.0f, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        engine::Time::timeScale = c.timeScale;
        const uint64_t voice = audio().PlayEffect("half", 1.0f, c.pitch);
        // A clip lasts its length divided by pitch: 0.5 s at pitch 2 is 0.25 s, or 15 frames. The
        // last case freezes game time and still expects 30. One frame either way is allowed
        // because summed frame times are not exact.
        const int frames = FramesUntilSilent(voice, 200);
        EXPECT_GE(frames, c.frames - 1);
        EXPECT_LE(frames, c.frames + 1);
    }
    engine::Time::timeScale = 1.0f;
    const uint64_t loop = audio().PlayEffect("half", 1.0f, 1.0f, true);
    // 200 frames are about 3.3 s, more than six times the clip's length, so a voice still playing
    // must be looping.
    EXPECT_EQ(FramesUntilSilent(loop, 200), -1);
    audio().Stop(loop);
    EXPECT_FALSE(audio().IsPlaying(loop));
}

TEST_F(AudioTest, LosingTheFocusFreezesGameTimeAndHoldsEverySound) {
    audio().AddClip(Silence("half", 0.5f));
    auto* host = engine::SceneObject::Create("host");
    auto& source = host->AddComponent<engine::AudioSource>();
    source.clip = "half";
    source.Play();
    ASSERT_TRUE(source.isPlaying());
    // A value other than 0 or 1 shows whether the focus change overwrites the game's own scale.
    engine::Time::timeScale = 0.7f;
    Frames(6, FRAME); // 0.1 s
    const double gameTime = engine::Time::time;
    const int64_t fixedSteps = engine::Time::fixedStepCount;

    engine::Application::SetFocus(false);
    // The absence is ten times the clip's length, so the source could not still be playing
    // afterwards unless its sound had been held.
    Frames(300, FRAME); // five seconds away
    EXPECT_DOUBLE_EQ(engine::Time::time, gameTime);
    EXPECT_EQ(engine::Time::fixedStepCount, fixedSteps);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime, 0.0f);
    EXPECT_TRUE(source.isPlaying());
    // The game's own time scale is left for the return.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.7f);

    engine::Application::SetFocus(true);
    Frames(6, FRAME);
    // Six frames are 0.1 s of real time, which the scale turns into 0.07 s of game time; the time
    // away adds nothing.
    EXPECT_NEAR(engine::Time::time - gameTime, 0.1 * 0.7, 1e-4);
    EXPECT_TRUE(source.isPlaying());
    // Six frames before the pause, six after it and these twenty make 32, about 0.53 s of sound.
    Frames(20, FRAME); // past the 0.5 s of sound it had
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, FocusChangesSendThePauseNotificationOncePerChange) {
    auto* o = engine::SceneObject::Create("probe");
    o->AddComponent<Probe>(&j, "p");
    Frames(1);
    // Drops what the probe wrote while starting up, so that the comparison sees the focus messages
    // alone.
    j.clear();
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(true);
    engine::Application::SetFocus(true);
    EXPECT_EQ(j, (std::vector<std::string>{"p.Pause(true)", "p.Pause(false)"}));
}

TEST_F(AudioTest, MusicCrossFadesBetweenTracksOnRealTime) {
    audio().AddClip(Silence("map", 2.0f));
    audio().AddClip(Silence("level", 2.0f));
    audio().SetMusicVolume(0.5f);
    audio().PlayMusic("map", 0.0f);
    EXPECT_EQ(audio().music(), "map");
    // A fade time of zero puts the track at full level at once.
    EXPECT_FLOAT_EQ(audio().MusicFade(), 1.0f);
    const uint64_t mapVoice = 1; // the silent device numbers voices from 1
    ASSERT_TRUE(audio().IsPlaying(mapVoice));

    engine::Time::timeScale = 0.0f; // a frozen game still fades its music
    audio().PlayMusic("level", 1.0f);
    const uint64_t levelVoice = 2;
    // Half of the one-second fade: both tracks stand near 0.5, and the music volume of 0.5 brings
    // each voice to 0.25. The tolerance of 0.03 is a little under two frames of fading.
    Frames(30, FRAME);
    EXPECT_NEAR(audio().MusicFade(), 0.5f, 0.03f);
    EXPECT_NEAR(audio().OutgoingMusicFade(), 0.5f, 0.03f);
    // Each track's gain is its fade times the music volume.
    EXPECT_NEAR(silent().VolumeOf(levelVoice), 0.25f, 0.02f);
    EXPECT_NEAR(silent().VolumeOf(mapVoice), 0.25f, 0.02f);
    // Asking again for the incoming track does not restart its fade.
    audio().PlayMusic("level", 1.0f);
    // Together with the first 30 frames this passes the 60 of the fade. Had the repeated request
    // restarted it, the level would be only about 0.53 here.
    Frames(32, FRAME);
    EXPECT_FLOAT_EQ(audio().MusicFade(), 1.0f);
    EXPECT_FLOAT_EQ(audio().OutgoingMusicFade(), 0.0f);
    EXPECT_FALSE(audio().IsPlaying(mapVoice));
    // A loop plays on past its length.
    Frames(180, FRAME);
    // The track has now run about 4 s, twice its clip's length.
    EXPECT_TRUE(audio().MusicPlaying());
    EXPECT_NEAR(silent().VolumeOf(levelVoice), 0.5f, 1e-4f);

    audio().StopMusic(0.5f);
    EXPECT_EQ(audio().music(), "");
    // The fade-out takes 30 frames; the voice is gone from the device only after it ends.
    Frames(35, FRAME);
    EXPECT_EQ(silent().VoiceCount(), 0);
    int musicRecords = 0;
    for (const auto& r : audio().history()) {
        musicRecords += r.music ? 1 : 0;
    }
    // One record each for "map" and "level"; the repeated request for "level" added none.
    EXPECT_EQ(musicRecords, 2);
}

TEST_F(AudioTest, DuckingLowersTheMusicForAWhileAndVolumesReachPlayingVoices) {
    audio().AddClip(Silence("theme", 2.0f));
    audio().AddClip(Silence("hit", 5.0f));
    audio().PlayMusic("theme", 0.0f);
    const uint64_t hit = audio().PlayEffect("hit", 0.8f);
    audio().Duck(0.25f, 0.5f);
    // 0.2 s lies inside the 0.5 s duck, and the music has already reached its lowered level by
    // then.
    Frames(12, FRAME);
    EXPECT_FLOAT_EQ(audio().DuckLevel(), 0.25f);
    EXPECT_NEAR(silent().VolumeOf(1), 0.25f, 1e-4f);
    // 42 frames in total are 0.7 s, leaving 0.2 s after the duck for the music to rise again.
    Frames(30, FRAME); // past the duck, plus the ease back
    EXPECT_FLOAT_EQ(audio().DuckLevel(), 1.0f);

    audio().SetEffectsVolume(0.5f);
    // The play's own volume times the channel's: 0.8 * 0.5 = 0.4, applied to a voice that was
    // already running.
    EXPECT_NEAR(silent().VolumeOf(hit), 0.4f, 1e-5f);
    audio().SetMuted(true);
    EXPECT_FLOAT_EQ(silent().VolumeOf(hit), 0.0f);
    EXPECT_FLOAT_EQ(silent().VolumeOf(1), 0.0f);
    audio().SetMuted(false);
    // Muting left the stored volumes alone, so the voices return to the levels they had.
    EXPECT_NEAR(silent().VolumeOf(hit), 0.4f, 1e-5f);
    EXPECT_NEAR(silent().VolumeOf(1), 1.0f, 1e-5f);
}

TEST_F(AudioTest, ASourceStopsWithItsObjectAndAPooledCopyPlaysAgainOnActivation) {
    audio().AddClip(Silence("hum", 3.0f));
    auto* host = engine::SceneObject::Create("host");
    auto& source = host->AddComponent<engine::AudioSource>();
    source.clip = "hum";
    source.playOnAwake = true;
    source.loop = true;
    // The fields were set after the component joined an active object, so the object is switched
    // off and on to give playOnAwake an activation to act on.
    host->SetActive(false);
    host->SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    host->SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play(); // an inactive source cannot play
    EXPECT_FALSE(source.isPlaying());
    host->SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    engine::Destroy(host);
    // Gives the destruction a frame to take effect; the looping voice must not outlive its source.
    Frames(1);
    EXPECT_EQ(silent().VoiceCount(), 0);
}

} // namespace

TEST_F(AudioTest, TheSoundHistoryKeepsTheLatestPlaysWithinItsBoundAndNoneWhenOff) {
    audio().AddClip(Silence("tick", 0.01f));
    const size_t plays = engine::AudioSystem::HISTORY_LIMIT + 10;
    for (size_t i = 0; i < plays; ++i) {
        // Each play gets its own pitch, which serves as a serial number: play i has 1 + i *
        // 0.0001, so the last record can be identified below.
        ASSERT_NE(audio().PlayEffect("tick", 1.0f, 1.0f + static_cast<float>(i) * 1.0e-4f), 0u);
        // One frame, about 0.017 s, outlasts the 0.01 s clip, so voices don't pile up over the
        // many plays.
        Frames(1, FRAME);
    }
    ASSERT_FALSE(audio().history().empty());
    EXPECT_LE(audio().history().size(), engine::AudioSystem::HISTORY_LIMIT);
    // The newest last, all of the latest kept.
    EXPECT_FLOAT_EQ(audio().history().back().pitch, 1.0f + static_cast<float>(plays - 1) * 1.0e-4f);
    // The bound may be kept by dropping old records in blocks, as long as at least half the limit
    // remains.
    EXPECT_GE(audio().history().size(), engine::AudioSystem::HISTORY_LIMIT / 2);

    audio().KeepHistory(false);
    // Switching the history off also empties it, yet the next play still starts and returns a
    // voice.
    EXPECT_TRUE(audio().history().empty());
    EXPECT_NE(audio().PlayEffect("tick"), 0u);
    EXPECT_TRUE(audio().history().empty());
    audio().KeepHistory(true);
    EXPECT_NE(audio().PlayEffect("tick"), 0u);
    // Exactly one record: the play made while the history was off does not turn up later.
    EXPECT_EQ(audio().history().size(), 1u);
}
