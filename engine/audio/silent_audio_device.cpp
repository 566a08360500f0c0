#include "engine/audio/silent_audio_device.hpp"

#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

uint64_t SilentAudioDevice::Start(const AudioClip& clip, const VoiceSettings& settings) {
    const uint64_t id = nextVoice_++;
    Voice v;
    v.length = clip.length();
    v.settings = settings;
    voices_[id] = v;
    return id;
}

void SilentAudioDevice::Stop(uint64_t voice) { voices_.erase(voice); }

void SilentAudioDevice::StopAll() { voices_.clear(); }

void SilentAudioDevice::SetVolume(uint64_t voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.settings.volume = volume;
    }
}

void SilentAudioDevice::SetPitch(uint64_t voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.settings.pitch = pitch;
    }
}

bool SilentAudioDevice::IsPlaying(uint64_t voice) const { return voices_.count(voice) != 0; }

float SilentAudioDevice::VolumeOf(uint64_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.settings.volume;
}

void SilentAudioDevice::Advance(float realSeconds) {
    if (paused_ || realSeconds <= 0.0f) {
        return;
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.position += realSeconds * std::max(0.0f, v.settings.pitch);
        if (v.position >= v.length) {
            if (v.settings.loop && v.length > 0.0f) {
                v.position = std::fmod(v.position, v.length);
            } else {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

} // namespace engine
