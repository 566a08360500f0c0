/*
 * Keeps the actions of one map, finds them by name ignoring case, and switches them together in
 * the order they were added. Each action is held by unique_ptr, so a returned reference survives
 * later additions, and carries a pointer back to its map.
 */
#include "engine/input/input_action_map.hpp"

#include "engine/log.hpp"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
} // namespace

// For a name already present, the type and control type passed in are dropped and the existing
// action keeps its own.
InputAction& InputActionMap::AddAction(std::string name, InputActionType type,
                                       std::string expectedControlType) {
    if (InputAction* existing = FindAction(name)) {
        Log::Warning("Input action map '" + name_ + "' already has an action '" + name + "'");
        return *existing;
    }
    actions_.push_back(std::make_unique<InputAction>(std::move(name), type, std::move(expectedControlType)));
    actions_.back()->map_ = this;
    return *actions_.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& a : actions_) {
        if (SameName(a->name(), name)) {
            return a.get();
        }
    }
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& a : actions_) {
        a->Enable();
    }
}

void InputActionMap::Disable() {
    for (const auto& a : actions_) {
        a->Disable();
    }
}

// One enabled action out of three is enough; an empty map reads as disabled.
bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

} // namespace engine
