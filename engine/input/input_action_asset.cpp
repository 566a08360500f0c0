#include "engine/input/input_action_asset.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

using Json = nlohmann::json;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Flag(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

bool ParseType(std::string_view text, InputActionType& out) {
    if (text.empty() || SameName(text, "Button")) {
        out = InputActionType::Button;
    } else if (SameName(text, "Value")) {
        out = InputActionType::Value;
    } else if (SameName(text, "PassThrough")) {
        out = InputActionType::PassThrough;
    } else {
        return false;
    }
    return true;
}

void ReadMap(const Json& jm, InputActionAsset& asset, const std::string& where) {
    std::string mapName = Str(jm, "name");
    if (mapName.empty()) {
        Log::Warning(where + ": an action map without a name is skipped");
        return;
    }
    InputActionMap& map = asset.AddActionMap(mapName);
    if (auto it = jm.find("actions"); it != jm.end() && it->is_array()) {
        for (const Json& ja : *it) {
            std::string actionName = ja.is_object() ? Str(ja, "name") : std::string();
            if (actionName.empty()) {
                Log::Warning(where + ": an action without a name in map '" + mapName + "' is skipped");
                continue;
            }
            InputActionType type;
            std::string typeText = Str(ja, "type");
            if (!ParseType(typeText, type)) {
                Log::Warning(where + ": action '" + actionName + "' has unknown type '" + typeText +
                             "'; it is read as Button");
                type = InputActionType::Button;
            }
            InputAction& action = map.AddAction(actionName, type, Str(ja, "expectedControlType"));
            action.SetInitialStateCheck(Flag(ja, "initialStateCheck"));
        }
    }
    auto bit = jm.find("bindings");
    if (bit == jm.end() || !bit->is_array()) {
        return;
    }
    InputAction* compositeOwner = nullptr;
    for (const Json& jb : *bit) {
        if (!jb.is_object()) {
            continue;
        }
        InputBinding b;
        b.name = Str(jb, "name");
        b.path = Str(jb, "path");
        b.groups = Str(jb, "groups");
        b.interactions = Str(jb, "interactions");
        b.processors = Str(jb, "processors");
        b.isComposite = Flag(jb, "isComposite");
        b.isPartOfComposite = Flag(jb, "isPartOfComposite");
        std::string actionName = Str(jb, "action");
        InputAction* target = nullptr;
        if (b.isPartOfComposite) {
            target = compositeOwner;
            if (!target) {
                Log::Warning(where + ": composite part '" + b.name + "' has no composite before it");
                continue;
            }
        } else {
            target = map.FindAction(actionName);
            compositeOwner = b.isComposite ? target : nullptr;
            if (!target) {
                Log::Warning(where + ": binding '" + b.path + "' is for action '" + actionName +
                             "', which map '" + mapName + "' does not have");
                continue;
            }
        }
        target->AddBinding(std::move(b));
    }
}

} // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json,
                                                             std::string_view sourceName) {
    const std::string where(sourceName);
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(where + " is not a JSON object; no input actions were read");
        return nullptr;
    }
    auto maps = root.find("maps");
    if (maps == root.end() || !maps->is_array()) {
        Log::Error(where + " has no \"maps\" list; no input actions were read");
        return nullptr;
    }
    auto asset = std::make_unique<InputActionAsset>(Str(root, "name"));
    for (const Json& jm : *maps) {
        if (jm.is_object()) {
            ReadMap(jm, *asset, where);
        }
    }
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::Load(std::string_view relativePath) {
    std::optional<std::string> text = Resources::ReadText(relativePath);
    if (!text) {
        return nullptr;
    }
    return FromJson(*text, relativePath);
}

InputActionMap& InputActionAsset::AddActionMap(std::string name) {
    if (InputActionMap* existing = FindActionMap(name)) {
        Log::Warning("Input action asset '" + name_ + "' already has a map '" + name + "'");
        return *existing;
    }
    maps_.push_back(std::make_unique<InputActionMap>(std::move(name)));
    maps_.back()->asset_ = this;
    return *maps_.back();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
    for (const auto& m : maps_) {
        if (SameName(m->name(), name)) {
            return m.get();
        }
    }
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrPath) const {
    if (size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        InputActionMap* map = FindActionMap(nameOrPath.substr(0, slash));
        return map ? map->FindAction(nameOrPath.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps_) {
        if (InputAction* a = m->FindAction(nameOrPath)) {
            return a;
        }
    }
    return nullptr;
}

bool InputActionAsset::Contains(const InputAction& action) const {
    return action.actionMap() && action.actionMap()->asset() == this;
}

void InputActionAsset::Enable() {
    for (const auto& m : maps_) {
        m->Enable();
    }
}

void InputActionAsset::Disable() {
    for (const auto& m : maps_) {
        m->Disable();
    }
}

void InputActionAsset::SetBindingMask(std::optional<std::string> mask) {
    bindingMask_ = std::move(mask);
    RebindAll();
}

void InputActionAsset::SetDevices(std::optional<std::vector<std::string>> devices) {
    devices_ = std::move(devices);
    RebindAll();
}

void InputActionAsset::RebindAll() {
    for (const auto& m : maps_) {
        for (const auto& a : m->actions()) {
            a->Rebind();
        }
    }
}

} // namespace engine
