#include "ui/ui_panel.hpp"

#include "ui/i_ui_manager.hpp"
#include "ui/ui_background.hpp"

#include "engine/audio/sound_cue.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"

namespace Zelmar::UI {

void UIPanel::SetupElement() {
    UIElement::SetupElement();
    if (animateAtStart) {
        Hide(true, disableWhenHidden);
        StartRoutine(ShowAfterStartDelay());
    } else if (startHidden) {
        Hide(true, disableWhenHidden);
    } else {
        TakeBackground(true);
    }
}

engine::Routine UIPanel::ShowAfterStartDelay() {
    co_await engine::Wait::RealSeconds(WaitDelay().value_or(0.0f));
    ExecuteShow(false);
}

void UIPanel::Show(bool instantAction) {
    if (!isVisible) {
        engine::SoundCue::Raise("panel_open");
        TakeBackground(instantAction);
    }
    UIElement::Show(instantAction);
}

void UIPanel::Hide(bool instantAction, bool shouldDisable) {
    if (isVisible) {
        GiveBackBackground(instantAction);
    }
    UIElement::Hide(instantAction, shouldDisable);
}

void UIPanel::TakeBackground(bool instantAction) {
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
    bg = nullptr;
}

engine::Component* UIPanel::CloneInto(engine::SceneObject& target) const {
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
