/*
 * Turns JSON lines into a list of control changes sorted by frame and feeds them to the input
 * system as their frames come. Loading fills the one shared Script, and QueueUpTo walks it forward
 * with a cursor, so a change is queued at most once per load. Pointer positions stay in reference
 * units until then, so a window resized during playback still gets the right pixels.
 */
#include "engine/input/scripted_input.hpp"

#include "engine/input/control_path.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/pointer_space.hpp"
#include "engine/log.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace engine {

namespace {

struct ScriptedChange {
    int64_t frame;
    ControlRef ref;
    Vector2 value;
};

// Entries before next have been queued already. The list must be in frame order, because playback
// stops at the first entry that lies in the future.
struct Script {
    std::vector<ScriptedChange> changes;
    size_t next = 0;
};

Script& Current() {
    static Script script;
    return script;
}

// Scripts give the pointer in the reference space; the device layer takes
// screen pixels of the screen as it is when the change is applied.
Vector2 ToDevice(ControlRef ref, Vector2 value) {
    if (ref.control != ControlPath::PointerPosition()) {
        return value;
    }
    switch (ref.part) {
    case ControlPart::None: return PointerSpace::ToScreen(value);
    case ControlPart::X: return {PointerSpace::ToScreenX(value.x), value.y};
    // A change of a single axis carries its number in value.x, for the Y axis too, so x is what
    // gets converted here.
    case ControlPart::Y: return {PointerSpace::ToScreenY(value.x), value.y};
    default: return value;
    }
}

bool ReadNumber(const nlohmann::json& j, float& out) {
    if (!j.is_number()) {
        return false;
    }
    out = j.get<float>();
    return true;
}

} // namespace

// True means the file was read, not that it held usable lines: a file whose lines are all skipped
// still gives true and an empty script. On failure the earlier script is dropped as well, so it
// cannot play on by mistake.
bool ScriptedInput::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot read the scripted input file '" + path.string() + "'");
        Clear();
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadFromString(text, path.string());
    return true;
}

size_t ScriptedInput::LoadFromString(std::string_view text, std::string_view sourceName) {
    InputSystem::Instance(); // its poll plays the script
    Clear();
    Script& script = Current();
    const std::string where(sourceName);
    size_t lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // The last line may lack a newline; start then jumps to the end of the text and the loop
        // stops.
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNo;
        // The carriage return counts as blank, so an empty line in a file with CRLF line ends is
        // skipped without a warning.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        auto bad = [&](const std::string& why) {
            Log::Warning(where + " line " + std::to_string(lineNo) + " is skipped: " + why);
        };
        // With exceptions turned off, a syntax error gives a discarded value, so one bad line does
        // not end the load.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            bad("not a JSON object");
            continue;
        }
        auto f = j.find("frame");
        auto c = j.find("control");
        auto v = j.find("value");
        if (f == j.end() || !f->is_number_integer() || c == j.end() || !c->is_string() || v == j.end()) {
            bad("it needs \"frame\" (an integer), \"control\" and \"value\"");
            continue;
        }
        // A frame past the signed 64-bit range would wrap to a negative one
        // and play at once instead of never.
        if (f->is_number_unsigned() &&
            f->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            bad("the frame is beyond the 64-bit signed range");
            continue;
        }
        ControlRef ref = ControlPath::Resolve(c->get<std::string>());
        if (!ref.valid()) {
            bad("unknown control '" + c->get<std::string>() + "'");
            continue;
        }
        Vector2 value;
        bool ok;
        if (ControlPath::IsVector(ref)) {
            ok = v->is_array() && v->size() == 2 && ReadNumber((*v)[0], value.x) &&
                 ReadNumber((*v)[1], value.y);
        } else {
            ok = ReadNumber(*v, value.x);
        }
        if (!ok) {
            bad(ControlPath::IsVector(ref) ? "the value must be [x, y]" : "the value must be a number");
            continue;
        }
        script.changes.push_back({f->get<int64_t>(), ref, value});
    }
    // Lines for frames 5, 3 and 5 become 3, 5, 5 with both fives in file order, so a press and
    // release in one frame are not swapped.
    std::stable_sort(script.changes.begin(), script.changes.end(),
                     [](const ScriptedChange& a, const ScriptedChange& b) { return a.frame < b.frame; });
    return script.changes.size();
}

void ScriptedInput::Clear() {
    Current().changes.clear();
    Current().next = 0;
}

// The cursor never passes the end of the list, so the unsigned subtraction cannot wrap.
size_t ScriptedInput::remaining() {
    return Current().changes.size() - Current().next;
}

void ScriptedInput::QueueUpTo(int64_t frame) {
    Script& script = Current();
    // With entries at frames 3, 5 and 9, a call for frame 6 queues the first two and leaves the
    // cursor on the third.
    while (script.next < script.changes.size() && script.changes[script.next].frame <= frame) {
        const ScriptedChange& c = script.changes[script.next++];
        InputSystem::Instance().Queue(c.ref, ToDevice(c.ref, c.value), InputSystem::Source::Script);
    }
}

} // namespace engine
