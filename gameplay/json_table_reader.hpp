#pragma once

#include "gameplay/content_enums.hpp"
#include "gameplay/content_problem.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the fields of one authored JSON file and records a problem for each
// field that is missing, of the wrong kind or unknown. A bad field keeps the
// value it had (the record's default), so one mistake costs one field.
class JsonTableReader final {
public:
    JsonTableReader(std::string fileName, std::vector<ContentProblem>& problems);

    // The parsed root object; none (with a problem) when the file is
    // missing, unreadable, not JSON, or not an object at the top.
    std::optional<nlohmann::json> ReadFile(const std::filesystem::path& path);

    void Problem(const std::string& location, const std::string& message);

    // The member, or nullptr with a "missing" problem.
    const nlohmann::json* Member(const nlohmann::json& object, std::string_view field,
                                 const std::string& where);
    // The member as an object / array, or nullptr with a problem.
    const nlohmann::json* Object(const nlohmann::json& object, std::string_view field,
                                 const std::string& where);
    const nlohmann::json* Array(const nlohmann::json& object, std::string_view field,
                                const std::string& where);

    void Int(const nlohmann::json& object, std::string_view field, const std::string& where, int& out);
    void Float(const nlohmann::json& object, std::string_view field, const std::string& where, float& out);
    void Bool(const nlohmann::json& object, std::string_view field, const std::string& where, bool& out);
    void String(const nlohmann::json& object, std::string_view field, const std::string& where,
                std::string& out);
    void StringList(const nlohmann::json& object, std::string_view field, const std::string& where,
                    std::vector<std::string>& out);

    // Enumeration values are written by name.
    template <class E>
    void Enum(const nlohmann::json& object, std::string_view field, const std::string& where, E& out) {
        std::string name;
        if (!EnumName(object, field, where, name)) {
            return;
        }
        if (!TryParse(name, out)) {
            Problem(Join(where, field), "\"" + name + "\" is not a value name of the enumeration");
        }
    }

    // A problem for every member whose name is not one of `known` (typos
    // would otherwise only show as a missing field).
    void OnlyFields(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                    const std::string& where);

    // where + "." + field, or field alone at the top.
    static std::string Join(const std::string& where, std::string_view field);
    static std::string Index(const std::string& where, std::size_t index);

private:
    bool EnumName(const nlohmann::json& object, std::string_view field, const std::string& where,
                  std::string& name);

    std::string file;
    std::vector<ContentProblem>* problems;
};
