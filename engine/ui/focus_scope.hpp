#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <functional>
#include <vector>

namespace engine {

class Button;

// Marks a panel whose buttons the keyboard and the controller reach. The
// buttons below it (not below a nested scope) take part while they could be
// tapped: interactable, and the topmost hit at their centre. The scope whose
// reachable button is drawn on top is the one taking input (FocusNavigator).
// Panels without a scope (the in-level HUD) are never focused, so in play the
// keys and the controller stay with the character.
class FocusScope final : public Behaviour {
public:
    // Focused first when the panel starts taking input: the first of these
    // that can be pressed, else the reachable button nearest the top left.
    FocusScope& AddMain(Button& button);
    // Replaces the main buttons, for a panel whose way on changes while it
    // shows (the map's next level, then Play). A new list takes the focus
    // back from where the player had moved it; the same list changes nothing.
    FocusScope& SetMain(const std::vector<Button*>& buttons);
    // Esc or the controller's east button presses the first of these that
    // can be pressed...
    FocusScope& AddBack(Button& button);
    // ...else runs this (a way back that is not a button, such as declining
    // an offer). A scope with neither has no way back: the key is left to
    // whoever else listens for it.
    FocusScope& SetBackAction(std::function<void()> action);

    const std::vector<Ref<Button>>& mainButtons() const { return main_; }
    // Counts changes of the main buttons.
    int mainVersion() const { return mainVersion_; }
    const std::vector<Ref<Button>>& backButtons() const { return back_; }
    const std::function<void()>& backAction() const { return backAction_; }

    // The scope on `object`, added when it has none.
    static FocusScope& On(SceneObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Ref<Button>> main_;
    int mainVersion_ = 0;
    std::vector<Ref<Button>> back_;
    std::function<void()> backAction_;
};

} // namespace engine
