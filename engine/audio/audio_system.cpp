/*
 * Turns requests for named sounds into device voices and keeps their gains up to date. PlayEffect
 * and PlayMusic get a cached clip, start a voice and store the clip beside its id; the channel
 * volume setters store a factor and push all gains through ApplyGains. The per-frame Animate moves
 * ducking and music fades by real time, drops finished voices and then sends the new gains. One
 * track is current at a time, while replaced ones fade out in a list of their own.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/application.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/silent_audio_device.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
// Ducking eases down and back up over this long instead of jumping.
constexpr float DUCK_EASE_SECONDS = 0.12f;
} // namespace

AudioSystem& AudioSystem::Instance() {
    static AudioSystem* instance = [] {
        auto* s = new AudioSystem();
        Engine::Instance().AddSubsystem(s);
        return s;
    }();
    return *instance;
}

// device_ is never null from here on, since SetDevice also falls back to a silent device; the
// other methods call through it unchecked.
AudioSystem::AudioSystem() : device_(std::make_unique<SilentAudioDevice>()) { effects_.reserve(64); }

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_->StopAll();
    device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    // The tracked ids belong to the old device, so they go with it, while cached clips stay. With
    // the pause flag back at false, the next Animate pauses the new device if the focus is
    // missing.
    effects_.clear();
    current_ = Track{};
    outgoing_.clear();
    devicePaused_ = false;
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) {
        return it->second;
    }
    const std::filesystem::path path = Resources::DataDirectory() / "sound" / (std::string(name) + ".wav");
    std::shared_ptr<const AudioClip> clip;
    std::string error;
    AudioClip* made = nullptr;
    if (AudioClip::FromWavFile(std::string(name), path, made, error)) {
        clip.reset(made);
    }
    if (!clip) {
        Log::Warning("Sound " + path.string() + " is not played: " + error);
    }
    // A failed load is stored as null too, which is what limits the warning to one per name. The
    // name stays silent until AddClip replaces the entry or Clear empties the cache.
    clips_.emplace(std::string(name), clip);
    return clip;
}

void AudioSystem::AddClip(std::shared_ptr<const AudioClip> clip) {
    if (clip) {
        clips_[clip->name()] = std::move(clip);
    }
}

float AudioSystem::EffectGain(float volume) const { return muted_ ? 0.0f : std::max(0.0f, volume) * effectsVolume_; }

// The factors multiply: fade 0.5, music volume 0.8, duck level 0.5 and dim 1 give a gain of 0.2.
float AudioSystem::MusicGain(const Track& track) const {
    return muted_ ? 0.0f : track.fade * musicVolume_ * duckLevel_ * musicDim_;
}

void AudioSystem::KeepHistory(bool keep) {
    keepHistory_ = keep;
    if (!keep) {
        history_.clear();
    }
}

void AudioSystem::Record(std::string_view clip, float volume, float pitch, bool loop, bool music) {
    // With the history off, the trace still gets its line, straight from the arguments and without
    // building a record.
    if (!keepHistory_) {
        if (Trace::IsOpen()) {
            Trace::Write(music ? "music" : "sound", {{"clip", clip}, {"volume", volume}, {"pitch", pitch}});
        }
        return;
    }
    if (history_.size() >= HISTORY_LIMIT) {
        // Dropping 2048 records in one go makes shifting the rest rare; removing one at a time
        // would shift the whole list for each sound at the limit.
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(HISTORY_LIMIT / 2));
    }
    AudioPlayRecord r;
    r.clip = std::string(clip);
    r.volume = volume;
    r.pitch = pitch;
    r.loop = loop;
    r.music = music;
    r.frame = Time::frameCount;
    // The trace shows what a run would have sounded like, headless or not.
    if (Trace::IsOpen()) {
        Trace::Write(music ? "music" : "sound", {{"clip", r.clip}, {"volume", volume}, {"pitch", pitch}});
    }
    history_.push_back(std::move(r));
}

uint64_t AudioSystem::PlayEffect(std::string_view name, float volume, float pitch, bool loop) {
    std::shared_ptr<const AudioClip> clip = Clip(name);
    if (!clip) {
        return 0;
    }
    VoiceSettings settings;
    settings.volume = EffectGain(volume);
    settings.pitch = pitch > 0.0f ? pitch : 1.0f;
    settings.loop = loop;
    const uint64_t voice = device_->Start(*clip, settings);
    // Recorded even when the device had no voice left, with the caller's volume but the corrected
    // pitch.
    Record(name, volume, settings.pitch, loop, false);
    if (voice != 0) {
        auto known = std::find_if(effects_.begin(), effects_.end(),
                                  [voice](const PlayingEffect& e) { return e.voice == voice; });
        if (known != effects_.end()) {
            // Holding the clip here keeps it alive while the voice plays, as Start requires. An id
            // already listed is overwritten, so each voice has one entry.
            known->effect = Effect{clip, volume};
        } else {
            effects_.push_back({voice, Effect{clip, volume}});
        }
    }
    return voice;
}

bool AudioSystem::IsPlaying(uint64_t voice) const { return voice != 0 && device_->IsPlaying(voice); }

void AudioSystem::Stop(uint64_t voice) {
    if (voice != 0) {
        device_->Stop(voice);
        effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                      [voice](const PlayingEffect& e) { return e.voice == voice; }),
                       effects_.end());
    }
}

void AudioSystem::SetVoiceVolume(uint64_t voice, float volume) {
    if (auto it = std::find_if(effects_.begin(), effects_.end(),
                               [voice](const PlayingEffect& e) { return e.voice == voice; });
        it != effects_.end()) {
        // The caller's volume is kept rather than the gain, so ApplyGains can work out the gain
        // afresh when the effects volume or mute changes. Voices not in the list are ignored.
        it->effect.volume = volume;
        device_->SetVolume(voice, EffectGain(volume));
    }
}

void AudioSystem::SetVoicePitch(uint64_t voice, float pitch) {
    if (voice != 0 && pitch > 0.0f) {
        device_->SetPitch(voice, pitch);
    }
}

void AudioSystem::PlayMusic(std::string_view name, float fadeSeconds) {
    // Two empty names match as well, so stopping the music when none is set ends here.
    if (name == current_.name) {
        return;
    }
    // A rate of 0 marks an immediate switch. A fade of 2 seconds gives 0.5 per second, so an old
    // track caught at fade 0.6 is gone after 1.2 seconds.
    const float rate = fadeSeconds > 0.0f ? 1.0f / fadeSeconds : 0.0f;
    if (!current_.name.empty()) {
        current_.fadeRate = -rate;
        if (rate == 0.0f) {
            device_->Stop(current_.voice);
        } else {
            outgoing_.push_back(std::move(current_));
        }
    }
    // Reset before the clip is looked up: if it is missing, the music has no current name, and the
    // old track still fades out or has already stopped.
    current_ = Track{};
    if (name.empty()) {
        return;
    }
    std::shared_ptr<const AudioClip> clip = Clip(name);
    if (!clip) {
        return;
    }
    current_.name = std::string(name);
    current_.clip = clip;
    // Set before MusicGain is asked for the starting volume, so a track that fades in starts
    // silent.
    current_.fade = rate == 0.0f ? 1.0f : 0.0f;
    current_.fadeRate = rate;
    VoiceSettings settings;
    settings.loop = true;
    settings.volume = MusicGain(current_);
    current_.voice = device_->Start(*clip, settings);
    Record(name, 1.0f, 1.0f, true, true);
}

float AudioSystem::OutgoingMusicFade() const {
    float loudest = 0.0f;
    for (const Track& t : outgoing_) {
        loudest = std::max(loudest, t.fade);
    }
    return loudest;
}

bool AudioSystem::MusicPlaying() const { return current_.voice != 0 && device_->IsPlaying(current_.voice); }

void AudioSystem::Duck(float depth, float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    // The newer depth replaces the old one, but the longer remaining time wins: 0.3 for 2 seconds,
    // followed at once by 0.6 for 1 second, holds 0.6 for 2 seconds.
    duckDepth_ = std::clamp(depth, 0.0f, 1.0f);
    duckRemaining_ = std::max(duckRemaining_, seconds);
}

void AudioSystem::SetMusicDim(float level) {
    musicDim_ = std::clamp(level, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSystem::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSystem::SetEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    ApplyGains();
}

void AudioSystem::ApplyGains() {
    for (const PlayingEffect& e : effects_) {
        device_->SetVolume(e.voice, EffectGain(e.effect.volume));
    }
    if (current_.voice != 0) {
        device_->SetVolume(current_.voice, MusicGain(current_));
    }
    for (const Track& t : outgoing_) {
        device_->SetVolume(t.voice, MusicGain(t));
    }
}

void AudioSystem::Animate(float /*deltaTime*/, float realDt) {
    // Without the focus the whole soundscape holds where it is.
    const bool paused = !Application::HasFocus();
    if (paused != devicePaused_) {
        devicePaused_ = paused;
        device_->SetPaused(paused);
    }
    // Leaving here also freezes fades and ducking, which go on from the same point once the focus
    // is back.
    if (paused) {
        return;
    }
    device_->Advance(realDt);

    if (duckRemaining_ > 0.0f) {
        duckRemaining_ = std::max(0.0f, duckRemaining_ - realDt);
    }
    const float target = duckRemaining_ > 0.0f ? duckDepth_ : 1.0f;
    const float step = realDt / DUCK_EASE_SECONDS;
    // The step is sized for the full range from 1 to 0, so shallower ducks finish sooner. A frame
    // of 0.03 seconds moves 0.25: towards a depth of 0.4 the level goes 1, 0.75, 0.5, 0.4, with
    // min and max preventing an overshoot.
    duckLevel_ = duckLevel_ < target ? std::min(target, duckLevel_ + step) : std::max(target, duckLevel_ - step);

    if (!current_.name.empty()) {
        current_.fade = std::clamp(current_.fade + current_.fadeRate * realDt, 0.0f, 1.0f);
    }
    for (Track& t : outgoing_) {
        t.fade = std::clamp(t.fade + t.fadeRate * realDt, 0.0f, 1.0f);
        if (t.fade <= 0.0f) {
            device_->Stop(t.voice);
        }
    }
    // Uses the same test as the loop above, so the tracks removed are those whose voices were just
    // stopped.
    outgoing_.erase(std::remove_if(outgoing_.begin(), outgoing_.end(), [](const Track& t) { return t.fade <= 0.0f; }),
                    outgoing_.end());
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [this](const PlayingEffect& e) { return !device_->IsPlaying(e.voice); }),
                   effects_.end());
    // Runs last so the device gets this frame's fade and duck levels, and only for voices still
    // tracked.
    ApplyGains();
}

void AudioSystem::Clear() {
    // Voices stop before the lists and the cache let go of their clips, which must outlive the
    // playing voices. The choice made with KeepHistory is left as it is.
    device_->StopAll();
    device_->SetPaused(false);
    devicePaused_ = false;
    effects_.clear();
    current_ = Track{};
    outgoing_.clear();
    clips_.clear();
    history_.clear();
    duckDepth_ = 1.0f;
    duckRemaining_ = 0.0f;
    duckLevel_ = 1.0f;
    musicDim_ = 1.0f;
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    muted_ = false;
}

} // namespace engine
