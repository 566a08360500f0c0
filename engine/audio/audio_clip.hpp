#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded sound: 16-bit signed mono samples at `sampleRate`. Every clip gets
// a serial number of its own so a back-end can key its buffers on it (an
// address may come back for a later clip).
//
// A clip read from a file keeps only its length until a device asks for the
// samples: a silent device never does, and a device that copies them into
// buffers of its own gives them back (ReleaseSamples), so a sound is not
// held twice. They are decoded again from the file if asked for later. The
// lazy decoding is the main thread's, where the devices are driven.
class AudioClip final {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate);

    const std::string& name() const { return name_; }
    // Empty when a file-backed clip's file can no longer be decoded as it was.
    const std::vector<int16_t>& samples() const;
    // Frees the decoded samples of a file-backed clip (kept otherwise).
    void ReleaseSamples() const;
    bool samplesHeld() const { return !samples_.empty(); }
    int sampleRate() const { return sampleRate_; }
    uint64_t serial() const { return serial_; }
    // Seconds at pitch 1.
    float length() const;

    // Reads a RIFF/WAVE file held in `bytes`: PCM, 8 or 16 bits, mono or
    // stereo (stereo is mixed down). False with a reason in `error`.
    static bool FromWav(std::string name, std::string_view bytes, AudioClip*& out, std::string& error);
    // Reads and checks a WAVE file; the clip decodes it again when its
    // samples are first asked for.
    static bool FromWavFile(std::string name, const std::filesystem::path& file, AudioClip*& out, std::string& error);

private:
    std::string name_;
    mutable std::vector<int16_t> samples_;
    size_t frames_ = 0;
    std::filesystem::path source_; // set for a clip that decodes on demand
    int sampleRate_ = 22050;
    uint64_t serial_ = 0;
};

} // namespace engine
