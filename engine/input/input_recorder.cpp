/*
 * Writes applied device changes to a file as one JSON object per line, holding the frame, the
 * control and its value. One recorder, shared by all the static methods, owns the stream, and a
 * null stream means recording is off. PollInput calls Record for each change and Flush once at its
 * end.
 */
#include "engine/input/input_recorder.hpp"

#include "engine/input/input_system.hpp"
#include "engine/input/pointer_space.hpp"
#include "engine/log.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>

namespace engine {

namespace {

struct Recorder {
    std::unique_ptr<std::ofstream> out;
    bool dirty = false;
};

Recorder& Current() {
    static Recorder recorder;
    return recorder;
}

// Whole numbers are written without a fraction, as a person would type them.
nlohmann::ordered_json Number(float v) {
    // The finite and range checks come first so the cast to int64_t is always defined: 3.0 is
    // written as 3, while 0.5 stays a float.
    if (std::isfinite(v) && std::fabs(v) < 1e9f && v == std::floor(v)) {
        return static_cast<int64_t>(v);
    }
    return v;
}

// The device layer holds the pointer in screen pixels; the file holds it in
// the reference space, so a recording replays on any screen size.
Vector2 ToFile(ControlRef ref, Vector2 value) {
    if (ref.control != ControlPath::PointerPosition()) {
        return value;
    }
    switch (ref.part) {
    case ControlPart::None: return PointerSpace::ToReference(value);
    case ControlPart::X: return {PointerSpace::ToReferenceX(value.x), value.y};
    // A lone Y arrives in value.x, as every single value does, so x is what gets converted.
    case ControlPart::Y: return {PointerSpace::ToReferenceY(value.x), value.y};
    default: return value;
    }
}

} // namespace

bool InputRecorder::Open(const std::filesystem::path& path) {
    InputSystem::Instance(); // its poll writes the lines
    // Runs before the new file is tried, so a failed Open also ends the recording that was under
    // way.
    Close();
    auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*out) {
        Log::Error("Cannot create the input record file '" + path.string() + "'");
        return false;
    }
    Current().out = std::move(out);
    return true;
}

void InputRecorder::Close() {
    Recorder& r = Current();
    if (r.out) {
        r.out->flush();
        r.out.reset();
    }
    r.dirty = false;
}

bool InputRecorder::IsOpen() {
    return Current().out != nullptr;
}

void InputRecorder::Record(int64_t frame, ControlRef ref, Vector2 value) {
    Recorder& r = Current();
    if (!r.out) {
        return;
    }
    value = ToFile(ref, value);
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["control"] = ControlPath::Canonical(ref);
    if (ControlPath::IsVector(ref)) {
        line["value"] = nlohmann::ordered_json::array({Number(value.x), Number(value.y)});
    } else {
        line["value"] = Number(value.x);
    }
    *r.out << line.dump() << '\n';
    // Lets Flush skip the disk on polls that recorded nothing.
    r.dirty = true;
}

void InputRecorder::Flush() {
    Recorder& r = Current();
    if (r.out && r.dirty) {
        r.out->flush();
        r.dirty = false;
        // Tested after the flush because buffered lines may only fail on reaching the file.
        // Dropping the stream keeps the error from being logged again on every poll.
        if (!*r.out) {
            Log::Error("Writing the input record failed; recording stops");
            r.out.reset();
        }
    }
}

} // namespace engine
