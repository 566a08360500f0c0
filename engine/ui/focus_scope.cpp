/*
 * Keeps a panel's main and back buttons and its back action for the focus navigator, which knows
 * the scope only between OnEnable and OnDisable. mainVersion_ goes up with each change of the main
 * buttons.
 */
#include "engine/ui/focus_scope.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_navigator.hpp"

namespace engine {

FocusScope& FocusScope::AddMain(Button& button) {
    main_.emplace_back(&button);
    ++mainVersion_;
    return *this;
}

FocusScope& FocusScope::SetMain(const std::vector<Button*>& buttons) {
    bool same = buttons.size() == main_.size();
    for (size_t i = 0; same && i < buttons.size(); ++i) {
        // A null never matches, so lists are the same only with the same live buttons in the same
        // order; two empty lists match too.
        same = main_[i].Get() == buttons[i] && buttons[i] != nullptr;
    }
    if (same) {
        return *this;
    }
    main_.clear();
    for (Button* button : buttons) {
        if (button != nullptr) {
            main_.emplace_back(button);
        }
    }
    ++mainVersion_;
    return *this;
}

FocusScope& FocusScope::AddBack(Button& button) {
    back_.emplace_back(&button);
    return *this;
}

FocusScope& FocusScope::SetBackAction(std::function<void()> action) {
    backAction_ = std::move(action);
    return *this;
}

// Calling this again for an object returns the scope it already has, with its buttons.
FocusScope& FocusScope::On(SceneObject& object) {
    if (auto* scope = object.GetComponent<FocusScope>()) {
        return *scope;
    }
    return object.AddComponent<FocusScope>();
}

void FocusScope::OnEnable() { FocusNavigator::Instance().Register(*this); }

void FocusScope::OnDisable() { FocusNavigator::Instance().Unregister(*this); }

} // namespace engine
