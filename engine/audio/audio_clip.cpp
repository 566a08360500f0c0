/*
 * Parses WAV bytes into 16-bit mono samples and lets clips read from disk drop those samples and
 * get them back. FromWavFile decodes the file once to check it and to learn its frame count and
 * rate, then frees the samples. A later samples() call reads the file again, and ReleaseSamples
 * empties the buffer once more. Clips built from memory have no source path, so their samples
 * stay.
 */
#include "engine/audio/audio_clip.hpp"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

namespace engine {

namespace {

std::atomic<uint64_t> nextSerial{1};

// Assembles a little-endian value byte by byte, so alignment and the host's byte order do not
// matter. The casts through uint8_t keep bytes above 127 from sign-extending. The caller must make
// sure that at + 3 is in range.
uint32_t ReadU32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

uint16_t ReadU16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

} // namespace

// frames_ is counted from samples_, which is declared before it and so already holds the moved
// data. The count outlives a release of the samples, so length() does not need them. A rate of 0
// or less becomes 22050, which keeps the division in length() valid.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), frames_(samples_.size()),
      sampleRate_(sampleRate > 0 ? sampleRate : 22050), serial_(nextSerial.fetch_add(1)) {}

float AudioClip::length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

namespace {

bool ReadWavFile(const std::string& name, const std::filesystem::path& file, std::unique_ptr<AudioClip>& out,
                 std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AudioClip* made = nullptr;
    if (!AudioClip::FromWav(name, bytes, made, error)) {
        return false;
    }
    out.reset(made);
    return true;
}

} // namespace

const std::vector<int16_t>& AudioClip::samples() const {
    // The frame count tells released samples from a clip that has none, which would otherwise read
    // its file on every call.
    if (samples_.empty() && frames_ > 0 && !source_.empty()) {
        std::unique_ptr<AudioClip> again;
        std::string ignored;
        // A file changed since it was read is not this clip any more.
        if (ReadWavFile(name_, source_, again, ignored) && again->frames_ == frames_ &&
            again->sampleRate_ == sampleRate_) {
            // Only the samples are taken from the temporary clip; this one keeps its own serial,
            // so buffers keyed on it still match.
            samples_ = std::move(again->samples_);
        }
    }
    return samples_;
}

void AudioClip::ReleaseSamples() const {
    if (!source_.empty()) {
        // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
        // Pointers into the samples taken earlier are invalid afterwards.
        std::vector<int16_t>().swap(samples_);
    }
}

bool AudioClip::FromWavFile(std::string name, const std::filesystem::path& file, AudioClip*& out,
                            std::string& error) {
    out = nullptr;
    std::unique_ptr<AudioClip> clip;
    if (!ReadWavFile(name, file, clip, error)) {
        return false;
    }
    // The path has to be set first, because ReleaseSamples does nothing without one.
    clip->source_ = file;
    clip->ReleaseSamples();
    out = clip.release();
    return true;
}

bool AudioClip::FromWav(std::string name, std::string_view bytes, AudioClip*& out, std::string& error) {
    out = nullptr;
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        const size_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // Compared by subtraction so that a huge size cannot overflow a sum; the loop condition
        // ensures that body is not past the end.
        if (size > bytes.size() - body) {
            error = "chunk '" + std::string(id) + "' runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "format chunk too short";
                return false;
            }
            if (ReadU16(bytes, body) != 1) {
                error = "only uncompressed PCM is read";
                return false;
            }
            channels = ReadU16(bytes, body + 2);
            rate = static_cast<int>(ReadU32(bytes, body + 4));
            bits = ReadU16(bytes, body + 14);
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate <= 0 || rate > 192000) {
                error = "unsupported layout (" + std::to_string(channels) + " channels, " + std::to_string(bits) +
                        " bits, " + std::to_string(rate) + " Hz)";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            // The format check leaves 1, 2 or 4 bytes per frame, never 0. With 16-bit stereo, a
            // chunk of 10 bytes gives 2 frames and the last 2 bytes are ignored.
            const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            const size_t frames = size / frameBytes;
            std::vector<int16_t> samples(frames);
            for (size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const size_t p = body + f * frameBytes + static_cast<size_t>(c) * static_cast<size_t>(bits / 8);
                    if (bits == 16) {
                        sum += static_cast<int16_t>(ReadU16(bytes, p));
                    } else {
                        // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768 and
                        // 255 becomes 32512.
                        sum += (static_cast<int>(static_cast<uint8_t>(bytes[p])) - 128) * 256;
                    }
                }
                // The average of two channels fits 16 bits again: 32767 + 32767 is summed as an
                // int and halves to 32767.
                samples[f] = static_cast<int16_t>(sum / channels);
            }
            out = new AudioClip(std::move(name), std::move(samples), rate);
            return true;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
    }
    error = "no data chunk";
    return false;
}

} // namespace engine
