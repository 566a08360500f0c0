#pragma once

#include "engine/json_fault.hpp"
#include "engine/math/vector3.hpp"

#include <nlohmann/json.hpp>

#include <climits>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An inclusive range of whole numbers a field accepts.
struct JsonIntRange {
    long long min = INT_MIN;
    long long max = INT_MAX;
    static JsonIntRange AtLeast(long long low) { return {low, INT_MAX}; }
    static JsonIntRange Between(long long low, long long high) { return {low, high}; }
};

// An inclusive range of numbers a field accepts (min itself left out when
// aboveMin: sizes, rates that must be positive).
struct JsonNumberRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool aboveMin = false;
    static JsonNumberRange AtLeast(double low) { return {low, std::numeric_limits<double>::infinity()}; }
    static JsonNumberRange Between(double low, double high) { return {low, high}; }
    static JsonNumberRange Positive() { return {0.0, std::numeric_limits<double>::infinity(), true}; }
    bool Holds(double value) const { return (aboveMin ? value > min : value >= min) && value <= max; }
};

// The one reader of authored JSON fields. Every loader reads its values
// through it so the rules and the fault text are the same in every file:
//
// - A whole number is any JSON number without a fractional part inside the
//   field's range: 3 and 3.0 read as 3; 3.5, "3" and true are refused.
// - A number is any JSON number that fits a float (or a double).
// - Ranges are inclusive and named in the fault ("a whole number >= 1").
// - A missing member is a fault when the field is Required; an Optional one
//   leaves the caller's value (its default) without a word.
// - A present value of the wrong kind or out of range is always a fault and
//   leaves the caller's value as it was, so one mistake costs one field.
// - Faults read "<file>: <JSON pointer>: expected <what>, got <value>", or
//   "<file>: <JSON pointer>: missing, expected <what>".
class JsonReader final {
public:
    enum class Need { Required, Optional };

    using IntRange = JsonIntRange;
    using NumberRange = JsonNumberRange;

    // Faults are appended to `faults`, named after `file`.
    JsonReader(std::string file, std::vector<JsonFault>& faults);

    const std::string& file() const { return file_; }

    // The parsed document; none, with a fault, when the text is not JSON or
    // (with objectAtTop) its top is not an object.
    std::optional<nlohmann::json> Parse(std::string_view text, bool objectAtTop = true);
    // Parse of a file on disk; a missing or unreadable file is a fault too.
    std::optional<nlohmann::json> ReadFile(const std::filesystem::path& path, bool objectAtTop = true);

    void Fault(const std::string& location, const std::string& message);
    // "expected <what>, got <value>".
    void Expected(const std::string& location, std::string_view what, const nlohmann::json& got);

    // The member, or nullptr; a missing Required member is a fault naming
    // what was expected there.
    const nlohmann::json* Member(const nlohmann::json& object, const std::string& where, std::string_view key,
                                 Need need, std::string_view what);
    // The member as an object / array, or nullptr (with a fault when it is
    // of another kind, or missing and Required).
    const nlohmann::json* Object(const nlohmann::json& object, const std::string& where, std::string_view key,
                                 Need need = Need::Required);
    const nlohmann::json* Array(const nlohmann::json& object, const std::string& where, std::string_view key,
                                Need need = Need::Required);

    // Members: true when `out` was set.
    bool Int(const nlohmann::json& object, const std::string& where, std::string_view key, int& out,
             Need need = Need::Required, IntRange range = {});
    bool Float(const nlohmann::json& object, const std::string& where, std::string_view key, float& out,
               Need need = Need::Required, NumberRange range = {});
    bool Double(const nlohmann::json& object, const std::string& where, std::string_view key, double& out,
                Need need = Need::Required, NumberRange range = {});
    bool Bool(const nlohmann::json& object, const std::string& where, std::string_view key, bool& out,
              Need need = Need::Required);
    bool String(const nlohmann::json& object, const std::string& where, std::string_view key,
                std::string& out, Need need = Need::Required);
    // [x, y, z].
    bool Vector(const nlohmann::json& object, const std::string& where, std::string_view key, Vector3& out,
                Need need = Need::Required);
    // A list of texts; a bad entry is a fault and keeps its slot (as "").
    bool StringList(const nlohmann::json& object, const std::string& where, std::string_view key,
                    std::vector<std::string>& out, Need need = Need::Required);

    // An enumeration written by the name of one of its values. `parse`
    // turns a name into the value (false for an unknown name).
    template <class E, class Parse>
    bool Enum(const nlohmann::json& object, const std::string& where, std::string_view key, E& out,
              Parse parse, Need need = Need::Required) {
        const nlohmann::json* value = Member(object, where, key, need, "a value name written as a text");
        if (value == nullptr) {
            return false;
        }
        const std::string location = Join(where, key);
        if (!value->is_string()) {
            Expected(location, "a value name written as a text", *value);
            return false;
        }
        E parsed = out;
        if (!parse(value->get_ref<const std::string&>(), parsed)) {
            Expected(location, "a value name of the enumeration", *value);
            return false;
        }
        out = parsed;
        return true;
    }

    // Values already found (array entries, say), read by the same rules.
    bool ReadInt(const nlohmann::json& value, const std::string& location, int& out, IntRange range = {});
    bool ReadFloat(const nlohmann::json& value, const std::string& location, float& out,
                   NumberRange range = {});
    bool ReadDouble(const nlohmann::json& value, const std::string& location, double& out,
                    NumberRange range = {});
    bool ReadBool(const nlohmann::json& value, const std::string& location, bool& out);
    bool ReadString(const nlohmann::json& value, const std::string& location, std::string& out);
    bool ReadVector(const nlohmann::json& value, const std::string& location, Vector3& out);

    // A fault for every member whose name is not one of `known` (a typo
    // would otherwise only show as a missing field).
    void OnlyFields(const nlohmann::json& object, const std::string& where,
                    std::initializer_list<std::string_view> known);

    // JSON pointers (RFC 6901): where + "/" + key ("~" and "/" escaped),
    // where + "/" + index.
    static std::string Join(const std::string& where, std::string_view key);
    static std::string Index(const std::string& where, std::size_t index);
    // How a value is shown after "got": texts quoted, numbers as written,
    // containers by their kind.
    static std::string Show(const nlohmann::json& value);
    // "a whole number", "a whole number >= 1", "a whole number from 0 to 31".
    static std::string Describe(std::string_view kind, IntRange range);
    static std::string Describe(std::string_view kind, NumberRange range);

private:
    std::string file_;
    std::vector<JsonFault>* faults_;
};

} // namespace engine
