/*
 * Ties a borrowed background, an opening sound and a trace record to a panel's visibility changes.
 * Show and Hide do their own work while isVisible still holds the old state, then let UIElement
 * run the animation and compare the two states for the trace. The member bg marks a loan in
 * progress, so borrowing and returning stay paired.
 */
#include "ui/ui_panel.hpp"

#include "ui/i_ui_manager.hpp"
#include "ui/ui_background.hpp"

#include "engine/audio/sound_cue.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/trace.hpp"
#include "engine/ui/canvas.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::UI {

void UIPanel::TraceChange(bool wasVisible) const {
    // The set-up hide of a panel that starts hidden is no change a player sees.
    if (settingUp || wasVisible == isVisible) {
        return;
    }
    engine::Trace::Write("panel", {{"name", gameObject().name}, {"state", isVisible ? "shown" : "hidden"}});
}

void UIPanel::SetupElement() {
    UIElement::SetupElement();
    settingUp = true;
    if (animateAtStart) {
        Hide(true, disableWhenHidden);
        StartRoutine(ShowAfterStartDelay());
    } else if (startHidden) {
        Hide(true, disableWhenHidden);
    } else {
        // Borrows directly because Show takes a background only when isVisible is false, which a
        // panel that starts visible never passes.
        TakeBackground(true);
    }
    settingUp = false;
}

engine::Routine UIPanel::ShowAfterStartDelay() {
    // With no delay set, the wait is 0 seconds.
    co_await engine::Wait::RealSeconds(WaitDelay().value_or(0.0f));
    ExecuteShow(false);
}

void UIPanel::Show(bool instantAction) {
    const bool wasVisible = isVisible;
    // Also true while a hide is still running, so reopening midway borrows again.
    if (!isVisible) {
        engine::SoundCue::Raise("panel_open");
        TakeBackground(instantAction);
    }
    UIElement::Show(instantAction);
    TraceChange(wasVisible);
}

void UIPanel::Hide(bool instantAction, bool shouldDisable) {
    const bool wasVisible = isVisible;
    if (isVisible) {
        GiveBackBackground(instantAction);
    }
    UIElement::Hide(instantAction, shouldDisable);
    TraceChange(wasVisible);
}

void UIPanel::TakeBackground(bool instantAction) {
    // A second loan would overwrite bg, and the first background would never go back to the pool.
    if (!useBackground || bg) {
        return;
    }
    IUiManager* manager = UIManager();
    if (!manager) {
        engine::Log::Error("Cannot find UiManager");
        return;
    }
    UIBackground* lent = manager->GetBackgroundPanel();
    if (!lent) {
        return;
    }
    bg = lent;
    // A panel at sorting order 10 gets its background at 9.
    const int order = GetCanvas().sortingOrder() - 1;
    if (newColorBackground) {
        lent->SetInfo(order, backgroundColor);
    } else {
        lent->SetInfo(order);
    }
    if (UIElement* element = lent->UiElement()) {
        element->Show(instantAction);
    }
}

void UIPanel::GiveBackBackground(bool instantAction) {
    if (!useBackground || !bg) {
        return;
    }
    IUiManager* manager = UIManager();
    if (!manager) {
        engine::Log::Error("Cannot find UiManager");
        return;
    }
    manager->HideBackgroundPanel(bg.Get(), instantAction);
    // Clearing the loan lets the next Show borrow again and stops a second return from queueing
    // the same background twice.
    bg = nullptr;
}

engine::Component* UIPanel::CloneInto(engine::SceneObject& target) const {
    // The loan in bg is not copied, so the clone borrows a background of its own.
    UIPanel& copy = target.AddComponent<UIPanel>();
    CopyAuthoredValuesTo(copy);
    copy.useBackground = useBackground;
    copy.newColorBackground = newColorBackground;
    copy.backgroundColor = backgroundColor;
    copy.startHidden = startHidden;
    copy.animateAtStart = animateAtStart;
    return &copy;
}

} // namespace Zelmar::UI
