#include "content/template_tuning.hpp"

#include "engine/log.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/resources.hpp"

#include <utility>

TemplateTuning::TemplateTuning(std::string fileName) : TemplateTuning(ReadData("templates/" + fileName)) {}

TemplateTuning::TemplateTuning(std::string source, nlohmann::json section)
    : source_(std::move(source)), json_(section.is_object() ? std::move(section) : nlohmann::json::object()) {}

TemplateTuning TemplateTuning::ReadData(std::string relativePath) {
    const std::optional<std::string> text = engine::Resources::ReadText(relativePath);
    if (!text) {
        return TemplateTuning(std::move(relativePath), nlohmann::json::object());
    }
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::Error(relativePath + " is not a JSON object; defaults are used");
        return TemplateTuning(std::move(relativePath), nlohmann::json::object());
    }
    return TemplateTuning(std::move(relativePath), std::move(parsed));
}

const nlohmann::json* TemplateTuning::Find(std::string_view key) const {
    const auto it = json_.find(key);
    return it != json_.end() ? &*it : nullptr;
}

void TemplateTuning::Report(std::string_view key, std::string_view problem) const {
    engine::Log::Error(source_ + ": '" + std::string(key) + "' " + std::string(problem) + "; the default is used");
}

bool TemplateTuning::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

float TemplateTuning::Float(std::string_view key, float fallback) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        Report(key, "is missing");
        return fallback;
    }
    if (!value->is_number()) {
        Report(key, "is not a number");
        return fallback;
    }
    return value->get<float>();
}

int TemplateTuning::Int(std::string_view key, int fallback) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        Report(key, "is missing");
        return fallback;
    }
    if (!value->is_number_integer()) {
        Report(key, "is not a whole number");
        return fallback;
    }
    return value->get<int>();
}

bool TemplateTuning::Bool(std::string_view key, bool fallback) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        Report(key, "is missing");
        return fallback;
    }
    if (!value->is_boolean()) {
        Report(key, "is not true or false");
        return fallback;
    }
    return value->get<bool>();
}

std::string TemplateTuning::String(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        Report(key, "is missing");
        return std::string(fallback);
    }
    if (!value->is_string()) {
        Report(key, "is not a text");
        return std::string(fallback);
    }
    return value->get<std::string>();
}

engine::Vector3 TemplateTuning::Vector(std::string_view key, engine::Vector3 fallback) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        Report(key, "is missing");
        return fallback;
    }
    if (!value->is_array() || value->size() != 3 || !(*value)[0].is_number() || !(*value)[1].is_number() ||
        !(*value)[2].is_number()) {
        Report(key, "is not [x, y, z]");
        return fallback;
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
}

int TemplateTuning::Mask(std::string_view key, int fallback) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr || !value->is_array()) {
        Report(key, "is not a list of layers");
        return fallback;
    }
    int mask = 0;
    for (const nlohmann::json& entry : *value) {
        int layer = -1;
        if (entry.is_number_integer()) {
            layer = entry.get<int>();
        } else if (entry.is_string()) {
            layer = engine::LayerMask::NameToLayer(entry.get<std::string>());
        }
        if (layer < 0 || layer > 31) {
            Report(key, "names an unknown layer " + entry.dump());
            continue;
        }
        mask |= 1 << layer;
    }
    return mask;
}

TemplateTuning TemplateTuning::Section(std::string_view key) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr || !value->is_object()) {
        Report(key, "is not an object");
        return TemplateTuning(source_, nlohmann::json::object());
    }
    return TemplateTuning(source_, *value);
}

std::vector<TemplateTuning> TemplateTuning::List(std::string_view key) const {
    std::vector<TemplateTuning> out;
    const nlohmann::json* value = Find(key);
    if (value == nullptr || !value->is_array()) {
        Report(key, "is not a list");
        return out;
    }
    for (const nlohmann::json& entry : *value) {
        out.emplace_back(source_, entry);
    }
    return out;
}

std::vector<std::string> TemplateTuning::Keys() const {
    std::vector<std::string> keys;
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}
