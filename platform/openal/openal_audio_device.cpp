/*
 * Plays clips through OpenAL, with one source for each sounding voice and one buffer for each
 * clip, shared by its voices. Open sets up the device and context; Start then uploads the clip if
 * needed, takes a source and returns a voice number that the other calls look up. Every source is
 * either in voices_ or in freeSources_, and moves back when Stop is called or Advance finds it
 * ended. Advance therefore has to run regularly, or finished sounds use up the sources.
 */
#include "platform/openal/openal_audio_device.hpp"

#include "engine/audio/audio_clip.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {
// Enough for music (two tracks while cross-fading) and a busy level.
constexpr int MAX_SOURCES = 32;

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }

// Probing the outputs of a machine without sound makes OpenAL Soft and the
// ALSA library print their failures on stderr; the game says once, in its
// own log, whether it has sound. stderr is put back right after the probe.
ALCdevice* OpenDefaultDeviceQuietly() {
    // The redirection covers the whole process while the probe runs. If either descriptor cannot
    // be had, the probe still runs, with stderr left as it is.
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) {
        ::dup2(null, STDERR_FILENO);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    if (null >= 0) {
        ::close(null);
    }
    return device;
}
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }
} // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string& error) {
    ALCdevice* device = OpenDefaultDeviceQuietly();
    if (device == nullptr) {
        error = "no audio output device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context may exist and still not become current, so it is destroyed before its device is
    // closed.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        error = "the audio output device refused a context";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioDevice> out(new OpenAlAudioDevice());
    out->device_ = device;
    out->context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    out->deviceName_ = name != nullptr ? name : "default";
    // Turns off attenuation by distance, leaving loudness to each source's gain.
    alDistanceModel(AL_NONE);
    return out;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // Puts every voice's source into freeSources_, so the loop below deletes them all. Buffers
    // come after the sources, because OpenAL refuses to delete a buffer still attached to one, and
    // the context goes last since both deletions need it.
    StopAll();
    for (unsigned s : freeSources_) {
        alDeleteSources(1, &s);
    }
    for (const auto& [serial, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    if (context_ != nullptr) {
        alcDestroyContext(AsContext(context_));
    }
    if (device_ != nullptr) {
        alcCloseDevice(AsDevice(device_));
    }
}

unsigned OpenAlAudioDevice::Buffer(const engine::AudioClip& clip) {
    // The lookup must come before the test for empty samples: a clip uploaded earlier has already
    // had ReleaseSamples called on it.
    if (auto it = buffers_.find(clip.serial()); it != buffers_.end()) {
        return it->second;
    }
    const auto& samples = clip.samples();
    if (samples.empty()) {
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 22050 mono samples of 16 bits make 44100.
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip.serial()] = buffer;
    // OpenAL keeps its own copy: the clip's would hold the sound twice.
    clip.ReleaseSamples();
    return buffer;
}

// Returns 0 when nothing was started: an empty clip, a failed upload or no source left. With all
// 32 sources in use a new sound is dropped rather than cutting off an old one.
uint64_t OpenAlAudioDevice::Start(const engine::AudioClip& clip, const engine::VoiceSettings& settings) {
    if (clip.length() <= 0.0f) {
        return 0;
    }
    const ALuint buffer = Buffer(clip);
    if (buffer == 0) {
        return 0;
    }
    ALuint source = 0;
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else if (sourceCount_ < MAX_SOURCES) {
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            return 0;
        }
        // Counts the sources ever created, not those playing; it does not go down, as sources are
        // reused until the destructor.
        ++sourceCount_;
    } else {
        return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, settings.volume);
    alSourcef(source, AL_PITCH, settings.pitch);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    if (paused_) {
        // Starts held, like every other voice, until the focus comes back.
        alSourcePlay(source);
        // The play before it is needed: pausing a source that has never played leaves it in its
        // initial state, and Advance would collect it as ended.
        alSourcePause(source);
    } else {
        alSourcePlay(source);
    }
    // Numbers are not reused, so an old one finds nothing even after its source has gone to
    // another sound.
    const uint64_t voice = nextVoice_++;
    voices_[voice] = source;
    return voice;
}

void OpenAlAudioDevice::Stop(uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return;
    }
    alSourceStop(it->second);
    // Detaches the buffer, so that the idle source no longer holds on to it.
    alSourcei(it->second, AL_BUFFER, 0);
    freeSources_.push_back(it->second);
    voices_.erase(it);
}

void OpenAlAudioDevice::StopAll() {
    // Stop erases from voices_, so the first entry is fetched anew each time instead of iterating.
    while (!voices_.empty()) {
        Stop(voices_.begin()->first);
    }
}

void OpenAlAudioDevice::SetVolume(uint64_t voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        alSourcef(it->second, AL_GAIN, std::max(0.0f, volume));
    }
}

void OpenAlAudioDevice::SetPitch(uint64_t voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        // OpenAL rejects a pitch of zero or less, so a request for 0 becomes 0.01.
        alSourcef(it->second, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
    }
}

bool OpenAlAudioDevice::SourceActive(unsigned source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Paused counts as active, which keeps held voices from being collected by Advance while the
    // sound is paused.
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool OpenAlAudioDevice::IsPlaying(uint64_t voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && SourceActive(it->second);
}

void OpenAlAudioDevice::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    for (const auto& [voice, source] : voices_) {
        if (paused) {
            // A source that has already ended ignores this and stays stopped. On resume it is
            // skipped, because playing it would start the sound again from the beginning.
            alSourcePause(source);
        } else if (SourceActive(source)) {
            alSourcePlay(source);
        }
    }
}

void OpenAlAudioDevice::Advance(float /*realSeconds*/) {
    // The hardware keeps the time; ended voices give their source back.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (SourceActive(it->second)) {
            ++it;
            continue;
        }
        alSourcei(it->second, AL_BUFFER, 0);
        freeSources_.push_back(it->second);
        // erase returns the next entry, so the loop advances only in the branch above.
        it = voices_.erase(it);
    }
}

} // namespace platform
