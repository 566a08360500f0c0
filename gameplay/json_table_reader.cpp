/*
 * Reads one JSON table and collects what is wrong with it instead of stopping at the first
 * mistake. ReadFile gives the root object; the typed readers then fetch fields from it through
 * Member, and OnlyFields reports names nobody expects. Each failure adds an entry to the shared
 * problem list, with a location built by Join and Index. A failed read leaves the caller's
 * variable as it was, so defaults must be set beforehand and success is judged by the list.
 */
#include "gameplay/json_table_reader.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>

using nlohmann::json;

// Only the address of the list is kept, so the list must outlive the reader.
JsonTableReader::JsonTableReader(std::string fileName, std::vector<ContentProblem>& problemList)
    : file(std::move(fileName)), problems(&problemList) {}

std::optional<json> JsonTableReader::ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload does not throw; a path that is absent, a directory or cannot be
    // queried ends up here as missing.
    if (!std::filesystem::is_regular_file(path, error)) {
        Problem("", "missing file (" + path.string() + ")");
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // Catches a file that exists but could not be opened: the stream is then failed without being
    // at its end.
    if (!stream.good() && !stream.eof()) {
        Problem("", "cannot be read (" + path.string() + ")");
        return std::nullopt;
    }
    // An empty file also ends in the catch, since empty text is not valid JSON.
    try {
        json root = json::parse(text.str());
        if (!root.is_object()) {
            Problem("", "the top of the file must be a JSON object");
            return std::nullopt;
        }
        return root;
    } catch (const json::exception& failure) {
        Problem("", std::string("malformed JSON: ") + failure.what());
        return std::nullopt;
    }
}

// An empty location means the file as a whole.
void JsonTableReader::Problem(const std::string& location, const std::string& message) {
    problems->push_back({file, location, message});
}

// Join("levels[2]", "goal") gives "levels[2].goal"; at the top, where `where` is empty, the field
// stands alone without a dot.
std::string JsonTableReader::Join(const std::string& where, std::string_view field) {
    return where.empty() ? std::string(field) : where + "." + std::string(field);
}

std::string JsonTableReader::Index(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

// The result points into `object` and is valid only while that document lives unchanged. Null
// means the problem is already reported, so callers just return.
const json* JsonTableReader::Member(const json& object, std::string_view field, const std::string& where) {
    const auto found = object.find(field);
    if (found == object.end()) {
        Problem(Join(where, field), "missing field");
        return nullptr;
    }
    return &*found;
}

const json* JsonTableReader::Object(const json& object, std::string_view field, const std::string& where) {
    const json* member = Member(object, field, where);
    // A null member was reported by Member; testing for it first avoids a second entry for the
    // same field.
    if (member != nullptr && !member->is_object()) {
        Problem(Join(where, field), "must be a JSON object");
        return nullptr;
    }
    return member;
}

const json* JsonTableReader::Array(const json& object, std::string_view field, const std::string& where) {
    const json* member = Member(object, field, where);
    if (member != nullptr && !member->is_array()) {
        Problem(Join(where, field), "must be a JSON array");
        return nullptr;
    }
    return member;
}

void JsonTableReader::Int(const json& object, std::string_view field, const std::string& where, int& out) {
    const json* member = Member(object, field, where);
    if (member == nullptr) {
        return;
    }
    // Goes by how the number is written: 3 is accepted, 3.0 is a floating-point value and is
    // refused.
    if (member->is_number_integer()) {
        // Unsigned JSON numbers are read through the signed 64-bit view only
        // when they fit it; anything beyond the int range is refused.
        if (member->is_number_unsigned() &&
            member->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            Problem(Join(where, field), "is out of the integer range");
            return;
        }
        const auto value = member->get<std::int64_t>();
        // Negative numbers get their range check here: -3000000000 fits 64 bits but not an int. A
        // positive 3000000000 was already refused above.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            Problem(Join(where, field), "is out of the integer range");
            return;
        }
        out = static_cast<int>(value);
        return;
    }
    Problem(Join(where, field), "must be an integer");
}

void JsonTableReader::Float(const json& object, std::string_view field, const std::string& where,
                            float& out) {
    const json* member = Member(object, field, where);
    if (member == nullptr) {
        return;
    }
    // Whole numbers pass too, so 2 is read as 2.0.
    if (!member->is_number()) {
        Problem(Join(where, field), "must be a number");
        return;
    }
    const double value = member->get<double>();
    // Checked before the cast, because converting a double beyond float's range is undefined; 1e39
    // is refused. The lower bound is -max(), as min() is the smallest positive normal float.
    if (value > std::numeric_limits<float>::max() || value < -std::numeric_limits<float>::max()) {
        Problem(Join(where, field), "is out of the number range");
        return;
    }
    out = static_cast<float>(value);
}

void JsonTableReader::Bool(const json& object, std::string_view field, const std::string& where, bool& out) {
    const json* member = Member(object, field, where);
    if (member == nullptr) {
        return;
    }
    // No conversion is made: 0, 1 and "true" are refused.
    if (!member->is_boolean()) {
        Problem(Join(where, field), "must be true or false");
        return;
    }
    out = member->get<bool>();
}

void JsonTableReader::String(const json& object, std::string_view field, const std::string& where,
                             std::string& out) {
    const json* member = Member(object, field, where);
    if (member == nullptr) {
        return;
    }
    if (!member->is_string()) {
        Problem(Join(where, field), "must be a text");
        return;
    }
    out = member->get<std::string>();
}

void JsonTableReader::StringList(const json& object, std::string_view field, const std::string& where,
                                 std::vector<std::string>& out) {
    const json* list = Array(object, field, where);
    if (list == nullptr) {
        return;
    }
    // Cleared only once the array is known to be there, so a missing list keeps the old entries
    // while an empty one empties them.
    out.clear();
    out.reserve(list->size());
    const std::string location = Join(where, field);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        if (entry.is_string()) {
            out.push_back(entry.get<std::string>());
        } else {
            // Keep the slot, so later entries stay at their index.
            Problem(Index(location, i), "must be a text");
            // For example ["a", 5, "b"] becomes "a", "", "b", with one problem located at index 1.
            out.emplace_back();
        }
    }
}

// Checks only that the value is a text; whether it names a real enum value is left to the caller.
// False means the problem is reported and `name` is untouched.
bool JsonTableReader::EnumName(const json& object, std::string_view field, const std::string& where,
                               std::string& name) {
    const json* member = Member(object, field, where);
    if (member == nullptr) {
        return false;
    }
    if (!member->is_string()) {
        Problem(Join(where, field), "must be a value name written as a text");
        return false;
    }
    name = member->get<std::string>();
    return true;
}

// Looks at this object's own keys only, so nested objects need their own call. Names must match
// exactly, including case, and each unknown one gets its own entry.
void JsonTableReader::OnlyFields(const json& object, std::initializer_list<std::string_view> known,
                                 const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool isKnown = false;
        for (std::string_view name : known) {
            isKnown = isKnown || name == key;
        }
        if (!isKnown) {
            Problem(Join(where, key), "unknown field");
        }
    }
}
