#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded sound: 16-bit signed mono samples at `sampleRate`. Every clip gets
// a serial number of its own so a back-end can key its buffers on it (an
// address may come back for a later clip).
class AudioClip final {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate);

    const std::string& name() const { return name_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    uint64_t serial() const { return serial_; }
    // Seconds at pitch 1.
    float length() const;

    // Reads a RIFF/WAVE file held in `bytes`: PCM, 8 or 16 bits, mono or
    // stereo (stereo is mixed down). False with a reason in `error`.
    static bool FromWav(std::string name, std::string_view bytes, AudioClip*& out, std::string& error);

private:
    std::string name_;
    std::vector<int16_t> samples_;
    int sampleRate_ = 22050;
    uint64_t serial_ = 0;
};

} // namespace engine
