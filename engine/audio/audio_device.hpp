#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

// What one started sound is asked to do. Volume is the final gain (the
// audio system has already applied the channel and master volumes).
struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

// The seam between the engine's audio and a sound output. The engine owns
// the clips and tells the device what to start, change and stop; a back-end
// in platform/ turns that into OS calls. Voice ids are never 0 and never
// reused within a run.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;

    // Starts `clip` (kept alive by the caller while the voice plays); 0 when
    // the device has no voice left.
    virtual uint64_t Start(const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void StopAll() = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual void SetPitch(uint64_t voice, float pitch) = 0;
    // A paused voice still counts as playing; an unknown or ended one not.
    virtual bool IsPlaying(uint64_t voice) const = 0;
    // Holds (true) or resumes (false) every voice at once.
    virtual void SetPaused(bool paused) = 0;
    // Called once a frame with the real seconds that passed: a device that
    // keeps its own time advances it, one with hardware behind it tidies up
    // the voices that have ended.
    virtual void Advance(float realSeconds) = 0;
};

} // namespace engine
