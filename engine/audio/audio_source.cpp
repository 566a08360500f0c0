/*
 * Plays a named clip through the shared audio system and remembers the voice id it got, 0 meaning
 * none. The other methods act on that id, and enabling or disabling the component starts or stops
 * the sound.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/scene_object.hpp"

namespace engine {

void AudioSource::Play() {
    if (!isActiveAndEnabled() || clip.empty()) {
        return;
    }
    AudioSystem& audio = AudioSystem::Instance();
    // The old voice is stopped first; once its id is overwritten, this source could no longer stop
    // it.
    audio.Stop(voice_);
    voice_ = audio.PlayEffect(clip, volume, pitch, loop);
}

void AudioSource::Stop() {
    AudioSystem::Instance().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && AudioSystem::Instance().IsPlaying(voice_); }

void AudioSource::SetVolume(float value) {
    volume = value;
    AudioSystem::Instance().SetVoiceVolume(voice_, value);
}

void AudioSource::SetPitch(float value) {
    pitch = value;
    AudioSystem::Instance().SetVoicePitch(voice_, value);
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

Component* AudioSource::CloneInto(SceneObject& target) const {
    // The voice id is not copied, so stopping one source leaves the other's sound alone.
    AudioSource& copy = target.AddComponent<AudioSource>();
    copy.clip = clip;
    copy.volume = volume;
    copy.pitch = pitch;
    copy.loop = loop;
    copy.playOnAwake = playOnAwake;
    return &copy;
}

} // namespace engine
