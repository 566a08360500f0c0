#pragma once

#include "engine/audio/audio_device.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// Sound through OpenAL (OpenAL Soft on Linux; the browser toolchain brings
// its own over Web Audio). Each clip becomes one buffer, uploaded on its
// first play and kept; voices are OpenAL sources taken from a small pool,
// so a burst of effects beyond it drops the newest rather than stalling.
class OpenAlAudioDevice final : public engine::AudioDevice {
public:
    // The default output device, or nullptr with the reason in `error`.
    static std::unique_ptr<OpenAlAudioDevice> Open(std::string& error);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    const char* Name() const override { return "OpenAL"; }
    uint64_t Start(const engine::AudioClip& clip, const engine::VoiceSettings& settings) override;
    void Stop(uint64_t voice) override;
    void StopAll() override;
    void SetVolume(uint64_t voice, float volume) override;
    void SetPitch(uint64_t voice, float pitch) override;
    bool IsPlaying(uint64_t voice) const override;
    void SetPaused(bool paused) override;
    void Advance(float realSeconds) override;

    // The name OpenAL gives the output in use.
    const std::string& deviceName() const { return deviceName_; }

private:
    OpenAlAudioDevice() = default;
    unsigned Buffer(const engine::AudioClip& clip);
    bool SourceActive(unsigned source) const;

    void* device_ = nullptr;  // ALCdevice*
    void* context_ = nullptr; // ALCcontext*
    std::string deviceName_;
    std::unordered_map<uint64_t, unsigned> buffers_; // clip serial → buffer
    std::unordered_map<uint64_t, unsigned> voices_;  // voice → source
    std::vector<unsigned> freeSources_;
    int sourceCount_ = 0;
    uint64_t nextVoice_ = 1;
    bool paused_ = false;
};

} // namespace platform
