#pragma once

#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_play_record.hpp"
#include "engine/subsystem.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

// The engine's sound: effect voices, one music channel that cross-fades
// between tracks, ducking, and the music / effects / master volumes, all
// played through an AudioDevice (silent until a back-end installs a real
// one). Clips are WAV files under <data>/sound/, loaded on first use.
// Fades and ducking run on real time, so a frozen game (time scale 0) keeps
// its music; while the application has no focus every voice is held.
class AudioSystem final : public Subsystem {
public:
    // Registers itself with the engine on first use.
    static AudioSystem& Instance();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // nullptr puts the silent device back. Voices of the old device end.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }

    // The clip "sound/<name>.wav" of the data directory, or nullptr (with one
    // warning per name) when it cannot be read.
    std::shared_ptr<const AudioClip> Clip(std::string_view name);
    // Makes a clip known under its name without a file (tests, tools).
    void AddClip(std::shared_ptr<const AudioClip> clip);

    // Starts an effect; 0 when the clip is missing. `volume` is scaled by the
    // effects and master volumes, now and whenever those change.
    uint64_t PlayEffect(std::string_view clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
    bool IsPlaying(uint64_t voice) const;
    void Stop(uint64_t voice);
    void SetVoiceVolume(uint64_t voice, float volume);
    void SetVoicePitch(uint64_t voice, float pitch);

    // Fades the current track out and `clip` in over `fadeSeconds` (at once
    // when 0). Asking for the track already playing changes nothing; an
    // empty name fades the music out.
    void PlayMusic(std::string_view clip, float fadeSeconds = 1.0f);
    void StopMusic(float fadeSeconds = 1.0f) { PlayMusic("", fadeSeconds); }
    const std::string& music() const { return current_.name; }
    // Fade level 0–1 of the current track and of the loudest one fading out
    // (0 when none); before the channel volumes and ducking.
    float MusicFade() const { return current_.name.empty() ? 0.0f : current_.fade; }
    float OutgoingMusicFade() const;
    bool MusicPlaying() const;

    // Lowers the music to `depth` (0–1) of its volume for `seconds`, easing
    // down and back up; a duck during a duck extends it.
    void Duck(float depth, float seconds);
    float DuckLevel() const { return duckLevel_; }

    // Holds the music at `level` (0–1) of its volume until set back to 1
    // (a pause menu keeps the music quietly on under it).
    void SetMusicDim(float level);
    float musicDim() const { return musicDim_; }

    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetMuted(bool muted);
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    bool muted() const { return muted_; }

    // Every sound started since the last Clear, oldest first, while the
    // history is kept (the default, for tests and diagnostics). At
    // HISTORY_LIMIT records the older half is dropped, so a long session
    // does not grow it without end. The game turns it off: nothing there
    // reads it, and a record per sound would allocate during play.
    const std::vector<AudioPlayRecord>& history() const { return history_; }
    void ClearHistory() { history_.clear(); }
    void KeepHistory(bool keep);
    bool keepsHistory() const { return keepHistory_; }
    static constexpr size_t HISTORY_LIMIT = 4096;

    void Animate(float deltaTime, float unscaledDeltaTime) override;
    // Stops every voice and forgets clips, music and history; the volumes go
    // back to full. The device stays.
    void Clear() override;

private:
    AudioSystem();

    struct Effect {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
    };
    struct Track {
        std::string name;
        std::shared_ptr<const AudioClip> clip;
        uint64_t voice = 0;
        float fade = 0.0f;
        float fadeRate = 0.0f; // fade change per real second
    };

    float EffectGain(float volume) const;
    float MusicGain(const Track& track) const;
    void ApplyGains();
    void Record(std::string_view clip, float volume, float pitch, bool loop, bool music);

    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    struct PlayingEffect {
        uint64_t voice = 0;
        Effect effect;
    };
    // A few at a time: a list whose capacity stays, so a sound allocates
    // nothing once as many have played at once.
    std::vector<PlayingEffect> effects_;
    bool keepHistory_ = true;
    Track current_;
    std::vector<Track> outgoing_;
    float duckDepth_ = 1.0f;
    float duckRemaining_ = 0.0f;
    float duckLevel_ = 1.0f;
    float musicVolume_ = 1.0f;
    float musicDim_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool muted_ = false;
    bool devicePaused_ = false;
    std::vector<AudioPlayRecord> history_;
};

} // namespace engine
