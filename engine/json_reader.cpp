/*
 * Reads typed values out of JSON and adds what is wrong to the caller's fault list instead of
 * stopping at the first fault. Parse or ReadFile gives the root; the readers that take a key then
 * find the value with Member, build its location with Join and hand both to the matching Read
 * method, which checks type and range. Locations travel beside the values as strings, because a
 * JSON value does not know where it sits. Apart from StringList, a failed read leaves its output
 * untouched, so callers can set defaults beforehand.
 */
#include "engine/json_reader.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

using nlohmann::json;

namespace {

// Stream formatting keeps the text short: 0.5 stays "0.5", where std::to_string would give
// "0.500000".
std::string NumberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The range part of a description: "", " >= 1", " <= 5", " from 0 to 31".
template <class T> std::string RangeText(T min, T max, T lowest, T highest, std::string (*text)(T)) {
    // A bound equal to the type's own limit counts as no bound, so 1 to INT_MAX reads " >= 1"
    // rather than naming a huge number.
    const bool hasMin = min > lowest;
    const bool hasMax = max < highest;
    if (hasMin && hasMax) {
        return " from " + text(min) + " to " + text(max);
    }
    if (hasMin) {
        return " >= " + text(min);
    }
    if (hasMax) {
        return " <= " + text(max);
    }
    return {};
}

// Gives RangeText a plain function of the pointer type it takes, since std::to_string is
// overloaded.
std::string IntText(long long value) {
    return std::to_string(value);
}

} // namespace

// The fault list is kept by pointer and not owned, so it must outlive the reader. Several readers
// can share one list, as each fault carries its file name.
JsonReader::JsonReader(std::string file, std::vector<JsonFault>& faults)
    : file_(std::move(file)), faults_(&faults) {}

std::optional<json> JsonReader::Parse(std::string_view text, bool objectAtTop) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& failure) {
        // Syntax faults, and numbers too large to hold ("1e400"), which the
        // parser reports as out of range. Its message begins with its own
        // error code, of no use to whoever edits the file.
        std::string what = failure.what();
        if (const std::size_t code = what.find("] "); what.rfind("[json.exception", 0) == 0 && code != std::string::npos) {
            what.erase(0, code + 2);
        }
        Fault("", "not valid JSON: " + what);
        return std::nullopt;
    }
    if (objectAtTop && !root.is_object()) {
        Expected("", "an object at the top of the file", root);
        return std::nullopt;
    }
    return root;
}

std::optional<json> JsonReader::ReadFile(const std::filesystem::path& path, bool objectAtTop) {
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be examined counts as missing,
    // and so does a directory.
    if (!std::filesystem::is_regular_file(path, error)) {
        Fault("", "missing file (" + path.string() + ")");
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // Copying through the buffer leaves the stream's own flags alone, so a failed open still shows
    // here. An empty file passes and gets its fault from Parse.
    if (!stream.good() && !stream.eof()) {
        Fault("", "cannot be read (" + path.string() + ")");
        return std::nullopt;
    }
    return Parse(text.str(), objectAtTop);
}

void JsonReader::Fault(const std::string& location, const std::string& message) {
    faults_->push_back({file_, location, message});
}

void JsonReader::Expected(const std::string& location, std::string_view what, const json& got) {
    Fault(location, "expected " + std::string(what) + ", got " + Show(got));
}

// Escapes the key as a JSON pointer requires: "a/b" under "/levels" gives "/levels/a~1b". Without
// this the slash would look like one more level. The input is walked once, so the tilde of an
// added "~1" is not escaped again.
std::string JsonReader::Join(const std::string& where, std::string_view key) {
    std::string out = where;
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// An index is made of digits, so it needs no escaping.
std::string JsonReader::Index(const std::string& where, std::size_t index) {
    return where + "/" + std::to_string(index);
}

std::string JsonReader::Show(const json& value) {
    switch (value.type()) {
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "a list";
    case json::value_t::string: {
        // dump adds quotes and escapes, so a line break inside the text cannot split the fault
        // message.
        std::string text = value.dump();
        // A long text is shown by its start; the location says where it is.
        constexpr std::size_t LONGEST = 60;
        if (text.size() > LONGEST) {
            // The cut removes the closing quote, so one is put back after the dots.
            text = text.substr(0, LONGEST) + "...\"";
        }
        return text;
    }
    default:
        return value.dump();
    }
}

std::string JsonReader::Describe(std::string_view kind, IntRange range) {
    return std::string(kind) + RangeText<long long>(range.min, range.max, INT_MIN, INT_MAX, &IntText);
}

std::string JsonReader::Describe(std::string_view kind, NumberRange range) {
    // An exclusive lower bound with no upper bound reads " > 0" instead of " >= 0".
    if (range.aboveMin && range.max == std::numeric_limits<double>::infinity()) {
        return std::string(kind) + " > " + NumberText(range.min);
    }
    return std::string(kind) + RangeText<double>(range.min, range.max,
                                                 -std::numeric_limits<double>::infinity(),
                                                 std::numeric_limits<double>::infinity(), &NumberText);
}

// Returns a pointer into object, valid while that value lives unchanged. A key holding null counts
// as found and is left to the type check of the caller. A parent that is not an object is treated
// as lacking the key, so a fault arises just when the member is required.
const json* JsonReader::Member(const json& object, const std::string& where, std::string_view key, Need need,
                               std::string_view what) {
    if (object.is_object()) {
        const auto found = object.find(key);
        if (found != object.end()) {
            return &*found;
        }
    }
    if (need == Need::Required) {
        Fault(Join(where, key), "missing, expected " + std::string(what));
    }
    return nullptr;
}

const json* JsonReader::Object(const json& object, const std::string& where, std::string_view key,
                               Need need) {
    const json* member = Member(object, where, key, need, "an object");
    // A wrong type is a fault even for an optional member; null without a fault means it was
    // absent.
    if (member != nullptr && !member->is_object()) {
        Expected(Join(where, key), "an object", *member);
        return nullptr;
    }
    return member;
}

const json* JsonReader::Array(const json& object, const std::string& where, std::string_view key, Need need) {
    const json* member = Member(object, where, key, need, "a list");
    if (member != nullptr && !member->is_array()) {
        Expected(Join(where, key), "a list", *member);
        return nullptr;
    }
    return member;
}

bool JsonReader::ReadInt(const json& value, const std::string& location, int& out, IntRange range) {
    // Whatever range the caller gives is narrowed to what an int can hold, so the final cast
    // cannot lose digits.
    const long long low = std::max<long long>(range.min, INT_MIN);
    const long long high = std::min<long long>(range.max, INT_MAX);
    long long whole = 0;
    bool ok = false;
    // The unsigned test must come first, because is_number_integer is true for unsigned values
    // too. Reading 18446744073709551615 as signed would wrap to -1 and could pass the range check.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        ok = n <= static_cast<std::uint64_t>(INT_MAX);
        whole = ok ? static_cast<long long>(n) : 0;
    } else if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        ok = n >= INT_MIN && n <= INT_MAX;
        whole = n;
    } else if (value.is_number_float()) {
        // JSON has one kind of number: 3.0 is the whole number 3.
        const double d = value.get<double>();
        // The limits are tested before the cast, since casting a double outside the target's range
        // is undefined. Here 3.0 passes, while 3.5 differs from its floor and fails.
        ok = std::isfinite(d) && std::floor(d) == d && d >= INT_MIN && d <= INT_MAX;
        whole = ok ? static_cast<long long>(d) : 0;
    }
    // A rejected value may have left whole at 0, which could lie inside the range, so ok has to be
    // tested as well.
    if (!ok || whole < low || whole > high) {
        Expected(location, Describe("a whole number", IntRange{low, high}), value);
        return false;
    }
    out = static_cast<int>(whole);
    return true;
}

bool JsonReader::ReadDouble(const json& value, const std::string& location, double& out, NumberRange range) {
    if (!value.is_number()) {
        Expected(location, Describe("a number", range), value);
        return false;
    }
    const double d = value.get<double>();
    // Holds applies the caller's range to the value as read, before out is touched.
    if (!std::isfinite(d) || !range.Holds(d)) {
        Expected(location, Describe("a number", range), value);
        return false;
    }
    out = d;
    return true;
}

bool JsonReader::ReadFloat(const json& value, const std::string& location, float& out, NumberRange range) {
    // Beyond the float range a value would read as infinity; the author's
    // range is what the fault names.
    constexpr double LARGEST = std::numeric_limits<float>::max();
    // get would throw on a value that is not a number, so 0 stands in until the type test below
    // rejects it.
    const double d = value.is_number() ? value.get<double>() : 0.0;
    if (!value.is_number() || !std::isfinite(d) || std::fabs(d) > LARGEST || !range.Holds(d)) {
        Expected(location, Describe("a number", range), value);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonReader::ReadBool(const json& value, const std::string& location, bool& out) {
    // There is no conversion: 0, 1 and "true" are faults too.
    if (!value.is_boolean()) {
        Expected(location, "true or false", value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool JsonReader::ReadString(const json& value, const std::string& location, std::string& out) {
    if (!value.is_string()) {
        Expected(location, "a text", value);
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool JsonReader::ReadVector(const json& value, const std::string& location, Vector3& out) {
    // The shape is checked first so that a wrong list gives one fault for the whole value. After
    // that, a number that does not fit is named by its own index: [1, 1e39, 0] at /pos faults at
    // /pos/1.
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number()) {
        Expected(location, "[x, y, z] (three numbers)", value);
        return false;
    }
    // Collected apart from out, so a fault in the third number does not leave a half-written
    // vector.
    float xyz[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!ReadFloat(value[i], Index(location, i), xyz[i])) {
            return false;
        }
    }
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
}

// False covers both an absent optional member and a bad one, and out keeps its value in both
// cases. The fault list tells them apart, as an absent optional member adds nothing to it. The
// other readers of single values work alike.
bool JsonReader::Int(const json& object, const std::string& where, std::string_view key, int& out, Need need,
                     IntRange range) {
    const json* value = Member(object, where, key, need, Describe("a whole number", range));
    return value != nullptr && ReadInt(*value, Join(where, key), out, range);
}

bool JsonReader::Float(const json& object, const std::string& where, std::string_view key, float& out,
                       Need need, NumberRange range) {
    const json* value = Member(object, where, key, need, Describe("a number", range));
    return value != nullptr && ReadFloat(*value, Join(where, key), out, range);
}

bool JsonReader::Double(const json& object, const std::string& where, std::string_view key, double& out,
                        Need need, NumberRange range) {
    const json* value = Member(object, where, key, need, Describe("a number", range));
    return value != nullptr && ReadDouble(*value, Join(where, key), out, range);
}

bool JsonReader::Bool(const json& object, const std::string& where, std::string_view key, bool& out,
                      Need need) {
    const json* value = Member(object, where, key, need, "true or false");
    return value != nullptr && ReadBool(*value, Join(where, key), out);
}

bool JsonReader::String(const json& object, const std::string& where, std::string_view key, std::string& out,
                        Need need) {
    const json* value = Member(object, where, key, need, "a text");
    return value != nullptr && ReadString(*value, Join(where, key), out);
}

bool JsonReader::Vector(const json& object, const std::string& where, std::string_view key, Vector3& out,
                        Need need) {
    const json* value = Member(object, where, key, need, "[x, y, z] (three numbers)");
    return value != nullptr && ReadVector(*value, Join(where, key), out);
}

bool JsonReader::StringList(const json& object, const std::string& where, std::string_view key,
                            std::vector<std::string>& out, Need need) {
    const json* list = Array(object, where, key, need);
    if (list == nullptr) {
        return false;
    }
    // The old content goes once a list is known to exist, so an absent optional member keeps the
    // caller's default. From here on out is replaced even when the result is false.
    out.clear();
    out.reserve(list->size());
    const std::string location = Join(where, key);
    // ReadString stands before "&& ok" below, so entries after a bad one are still read and
    // checked. ["a", 3, "b"] gives "a", "", "b", one fault at index 1 and false.
    bool ok = true;
    for (std::size_t i = 0; i < list->size(); ++i) {
        std::string entry;
        // A bad entry keeps its slot, so later entries stay at their index.
        ok = ReadString((*list)[i], Index(location, i), entry) && ok;
        out.push_back(std::move(entry));
    }
    return ok;
}

// Reports keys that no reader would look at, such as a misspelt optional field, which would
// otherwise silently keep its default. It checks this level alone, so nested objects need their
// own call.
void JsonReader::OnlyFields(const json& object, const std::string& where,
                            std::initializer_list<std::string_view> known) {
    // A wrong type is left to the method that reads the value, which avoids a second fault for it.
    if (!object.is_object()) {
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isKnown = false;
        for (std::string_view name : known) {
            isKnown = isKnown || name == it.key();
        }
        if (!isKnown) {
            Fault(Join(where, it.key()), "unknown field");
        }
    }
}

} // namespace engine
