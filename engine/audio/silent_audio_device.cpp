/*
 * Plays voices by clock alone: starting one appends a record holding the clip's length, and
 * advancing moves its position until it passes the end. A voice is in the list only while it
 * plays, so finding its id is the test for playing. Ids count up from 1 and are not handed out
 * again, so a call with a stale id finds nothing and changes nothing.
 */
#include "engine/audio/silent_audio_device.hpp"

#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

uint64_t SilentAudioDevice::Start(const AudioClip& clip, const VoiceSettings& settings) {
    const uint64_t id = nextVoice_++;
    Voice v;
    v.id = id;
    v.length = clip.length();
    v.settings = settings;
    voices_.push_back(v);
    return id;
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(uint64_t voice) {
    for (Voice& v : voices_) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(uint64_t voice) const {
    for (const Voice& v : voices_) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

void SilentAudioDevice::Stop(uint64_t voice) {
    if (Voice* v = Find(voice)) {
        *v = voices_.back();
        voices_.pop_back();
    }
}

void SilentAudioDevice::StopAll() { voices_.clear(); }

void SilentAudioDevice::SetVolume(uint64_t voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->settings.volume = volume;
    }
}

void SilentAudioDevice::SetPitch(uint64_t voice, float pitch) {
    if (Voice* v = Find(voice)) {
        v->settings.pitch = pitch;
    }
}

bool SilentAudioDevice::IsPlaying(uint64_t voice) const { return Find(voice) != nullptr; }

float SilentAudioDevice::VolumeOf(uint64_t voice) const {
    const Voice* v = Find(voice);
    return v == nullptr ? -1.0f : v->settings.volume;
}

void SilentAudioDevice::Advance(float realSeconds) {
    if (paused_ || realSeconds <= 0.0f) {
        return;
    }
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        v.position += realSeconds * std::max(0.0f, v.settings.pitch);
        if (v.position >= v.length) {
            // The length test keeps fmod from a zero divisor, so an empty looping clip is dropped
            // like a finished one. With length 2, position 5 wraps to 1.
            if (v.settings.loop && v.length > 0.0f) {
                v.position = std::fmod(v.position, v.length);
            } else {
                // The last voice fills the gap, so i stays put to advance that one too.
                v = voices_.back();
                voices_.pop_back();
                continue;
            }
        }
        ++i;
    }
}

} // namespace engine
