#pragma once

#include "engine/audio/audio_device.hpp"

#include <vector>

namespace engine {

// A device with no output that still keeps time: a clip of length L at
// pitch p plays for L / p seconds of real time, a looping one until stopped,
// and nothing advances while paused. Headless runs and tests use it, so
// "is it playing" answers as it would with sound.
class SilentAudioDevice final : public AudioDevice {
public:
    SilentAudioDevice() { voices_.reserve(64); }
    const char* Name() const override { return "silent"; }
    uint64_t Start(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(uint64_t voice) override;
    void StopAll() override;
    void SetVolume(uint64_t voice, float volume) override;
    void SetPitch(uint64_t voice, float pitch) override;
    bool IsPlaying(uint64_t voice) const override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void Advance(float realSeconds) override;

    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    // The gain a playing voice was last given; −1 when it is not playing.
    float VolumeOf(uint64_t voice) const;

private:
    struct Voice {
        uint64_t id = 0;
        float length = 0.0f;   // seconds of clip at pitch 1
        float position = 0.0f; // seconds of clip already played
        VoiceSettings settings;
    };
    Voice* Find(uint64_t voice);
    const Voice* Find(uint64_t voice) const;

    // A handful play at once: a list (its capacity kept) rather than a map,
    // so starting a sound allocates nothing once as many have played.
    std::vector<Voice> voices_;
    uint64_t nextVoice_ = 1;
    bool paused_ = false;
};

} // namespace engine
