#pragma once

#include "engine/json_reader.hpp"
#include "engine/math/vector3.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

// The tuning values of one template, read from a JSON file under
// data/templates/ through the engine's JSON reader (its rules for whole
// numbers, numbers and missing keys). A missing file or a missing or
// mistyped value gives the default named at the read, with one error line
// "<file>: <JSON pointer>: <fault>; the default is used", so a reviewer can
// tune a template without touching code.
class TemplateTuning final {
public:
    // Reads data/templates/<fileName>; an unreadable file leaves it empty.
    explicit TemplateTuning(std::string fileName);
    // A section of another tuning (an object member), for nested records;
    // `source` names the file in error lines.
    TemplateTuning(std::string source, nlohmann::json section, std::string path = {});
    // Reads any file under the data directory (the room, for one).
    static TemplateTuning ReadData(std::string relativePath);

    bool Has(std::string_view key) const;
    float Float(std::string_view key, float fallback) const;
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string_view fallback) const;
    // [x, y, z].
    engine::Vector3 Vector(std::string_view key, engine::Vector3 fallback) const;
    // Values the file must provide, with no default in code: a missing or
    // mistyped one is a data error ("<file>: <JSON pointer>: <fault>") and
    // leaves `out` as it was, so the caller's object keeps its own value.
    bool Read(std::string_view key, float& out, engine::JsonNumberRange range = {}) const;
    bool Read(std::string_view key, engine::Vector3& out) const;
    bool Read(std::string_view key, std::string& out) const;
    // A layer mask from a list of layer names and numbers.
    int Mask(std::string_view key, int fallback) const;
    // An object member as its own tuning (empty when absent).
    TemplateTuning Section(std::string_view key) const;
    // An array member's objects as tunings (empty when absent).
    std::vector<TemplateTuning> List(std::string_view key) const;
    // The object's member names, in alphabetical order.
    std::vector<std::string> Keys() const;

    const nlohmann::json& json() const { return json_; }
    // The file's path under the data directory.
    const std::string& source() const { return source_; }
    // The JSON pointer of this section inside the file ("" at the top).
    const std::string& path() const { return path_; }

private:
    const nlohmann::json* Find(std::string_view key) const;
    // Runs one read with a reader of this file and logs what it found.
    template <class Body> bool Reading(Body read) const;
    template <class Body> bool ReadingRequired(Body read) const;

    std::string source_;
    // The JSON pointer of this section inside the file ("" at the top).
    std::string path_;
    nlohmann::json json_;
};
