/*
 * Turns JSON text into an asset of named maps, actions and bindings, and passes enabling, lookups
 * and filter changes on to those maps. Loading runs from text to parsed document to maps, and
 * within a map the actions are read before the bindings, because a binding finds its action by
 * name. Problems gather in one shared fault list, which the binding reader also watches to drop a
 * damaged entry and which is logged once reading ends. The asset owns its maps through unique_ptr,
 * so references handed out stay valid while more maps are added.
 */
#include "engine/input/input_action_asset.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// The size test must come first: this form of std::equal reads as many characters from b as a has.
// The unsigned char parameters matter because std::tolower is undefined for negative values.
// "Jump" matches "JUMP" but not "Jumps".
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Text is matched ignoring case, and empty text counts as Button. On unknown text the function
// returns false and leaves `out` untouched, so the caller's preset value survives.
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

// A name that must be given and not be empty; false (with a fault) otherwise.
bool ReadName(JsonReader& reader, const Json& object, const std::string& where, std::string& out) {
    if (!reader.String(object, where, "name", out)) {
        return false;
    }
    if (out.empty()) {
        reader.Expected(JsonReader::Join(where, "name"), "a name that is not empty", Json(out));
        return false;
    }
    return true;
}

// A missing list leaves the map without new actions. An entry that is not an object or has no
// usable name is skipped, and reading goes on with the next one.
void ReadActions(JsonReader& reader, const Json& jm, const std::string& where, InputActionMap& map) {
    const Json* actions = reader.Array(jm, where, "actions", JsonReader::Need::Optional);
    if (actions == nullptr) {
        return;
    }
    const std::string list = JsonReader::Join(where, "actions");
    for (std::size_t i = 0; i < actions->size(); ++i) {
        const Json& ja = (*actions)[i];
        const std::string at = JsonReader::Index(list, i);
        if (!ja.is_object()) {
            reader.Expected(at, "an object", ja);
            continue;
        }
        std::string name;
        if (!ReadName(reader, ja, at, name)) {
            continue;
        }
        // An unknown type is reported and the action read as a button.
        InputActionType type = InputActionType::Button;
        reader.Enum(ja, at, "type", type, ParseType, JsonReader::Need::Optional);
        std::string controlType;
        reader.String(ja, at, "expectedControlType", controlType, JsonReader::Need::Optional);
        bool initialStateCheck = false;
        reader.Bool(ja, at, "initialStateCheck", initialStateCheck, JsonReader::Need::Optional);
        InputAction& action = map.AddAction(name, type, controlType);
        action.SetInitialStateCheck(initialStateCheck);
    }
}

// `faults` must be the same vector the reader appends to, since its growth is how a damaged entry
// is noticed. `compositeOwner` carries the action of the latest composite head from one entry to
// the next, which makes the order of the array significant: head first, then its parts.
void ReadBindings(JsonReader& reader, const std::vector<JsonFault>& faults, const Json& jm, const std::string& where,
                  InputActionMap& map) {
    const Json* bindings = reader.Array(jm, where, "bindings", JsonReader::Need::Optional);
    if (bindings == nullptr) {
        return;
    }
    const std::string list = JsonReader::Join(where, "bindings");
    InputAction* compositeOwner = nullptr;
    for (std::size_t i = 0; i < bindings->size(); ++i) {
        const Json& jb = (*bindings)[i];
        const std::string at = JsonReader::Index(list, i);
        if (!jb.is_object()) {
            reader.Expected(at, "an object", jb);
            continue;
        }
        constexpr JsonReader::Need OPTIONAL = JsonReader::Need::Optional;
        // Every member is read before the count is compared, so one entry with two bad members
        // reports both and is then dropped once.
        const std::size_t faultsBefore = faults.size();
        InputBinding b;
        reader.String(jb, at, "name", b.name, OPTIONAL);
        reader.String(jb, at, "path", b.path, OPTIONAL);
        reader.String(jb, at, "groups", b.groups, OPTIONAL);
        reader.String(jb, at, "interactions", b.interactions, OPTIONAL);
        reader.String(jb, at, "processors", b.processors, OPTIONAL);
        reader.Bool(jb, at, "isComposite", b.isComposite, OPTIONAL);
        reader.Bool(jb, at, "isPartOfComposite", b.isPartOfComposite, OPTIONAL);
        if (faults.size() != faultsBefore) {
            // Half a binding would listen to the wrong control.
            if (!b.isPartOfComposite) {
                // A damaged head must not leave the previous composite open, or its parts would
                // join that one. A damaged part keeps the owner, so with a bad "left" a following
                // "right" still reaches its composite.
                compositeOwner = nullptr;
            }
            continue;
        }
        InputAction* target = nullptr;
        if (b.isPartOfComposite) {
            // The owner comes from the head alone; a part's own "action" is not read, so a
            // differing name there has no effect.
            target = compositeOwner;
            if (!target) {
                reader.Fault(JsonReader::Join(at, "isPartOfComposite"),
                             "a composite part needs a composite binding before it");
                continue;
            }
        } else {
            std::string actionName;
            if (!reader.String(jb, at, "action", actionName)) {
                compositeOwner = nullptr;
                continue;
            }
            target = map.FindAction(actionName);
            // A plain binding closes the open composite. A head naming an unknown action also
            // leaves the owner null, so the parts behind it are reported instead of landing on an
            // earlier action.
            compositeOwner = b.isComposite ? target : nullptr;
            if (!target) {
                reader.Expected(JsonReader::Join(at, "action"),
                                "the name of an action of map \"" + map.name() + "\"", Json(actionName));
                continue;
            }
        }
        target->AddBinding(std::move(b));
    }
}

} // namespace

// The asset is created only once the "maps" array is found, so a null result means the document
// itself was unusable. An empty array still gives a valid asset with no maps.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json,
                                                             std::string_view sourceName) {
    std::vector<JsonFault> faults;
    JsonReader reader(std::string(sourceName), faults);
    std::unique_ptr<InputActionAsset> asset;
    // `maps` and the entries taken from it point into this value, so it has to live until the loop
    // is done.
    const std::optional<Json> root = reader.Parse(json);
    const Json* maps = root ? reader.Array(*root, "", "maps") : nullptr;
    if (maps != nullptr) {
        std::string name;
        reader.String(*root, "", "name", name, JsonReader::Need::Optional);
        asset = std::make_unique<InputActionAsset>(std::move(name));
        for (std::size_t i = 0; i < maps->size(); ++i) {
            const Json& jm = (*maps)[i];
            const std::string at = JsonReader::Index("/maps", i);
            if (!jm.is_object()) {
                reader.Expected(at, "an object", jm);
                continue;
            }
            std::string mapName;
            if (!ReadName(reader, jm, at, mapName)) {
                continue;
            }
            // A repeated map name yields the earlier map, so the actions and bindings of both
            // entries end up together in it.
            InputActionMap& map = asset->AddActionMap(mapName);
            ReadActions(reader, jm, at, map);
            ReadBindings(reader, faults, jm, at, map);
        }
    }
    // Without its maps nothing was read; a bad entry costs only itself (a
    // bad type reads as a button, a bad binding or action is left out).
    for (const JsonFault& fault : faults) {
        if (asset) {
            Log::Warning(fault.Text());
        } else {
            Log::Error(fault.Text() + "; no input actions were read");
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

// The name is moved only after the lookup and the warning have used it. The back pointer set here
// is what Contains compares.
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

// The first slash splits the text: "Move/Jump" looks for "Jump" in map "Move" only, with no
// fallback to other maps. A bare "Jump" tries the maps in the order they were added.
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

// The mask is stored before the actions rebind, so that they resolve against the new one;
// SetDevices keeps the same order.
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
