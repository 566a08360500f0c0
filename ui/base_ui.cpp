#include "ui/base_ui.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"

namespace Zelmar::UI {

BaseUI::BaseUI() = default;
BaseUI::~BaseUI() = default;

bool BaseUI::IsVisible() const {
    // One look-up of the handle: the game asks this of several panels every frame.
    const UIPanel* panel = uiPanel.Get();
    return panel && panel->isVisible;
}

void BaseUI::Show() {
    if (uiPanel) {
        uiPanel->Show(false);
    }
}

void BaseUI::Hide() {
    if (uiPanel) {
        uiPanel->Hide(false, uiPanel->disableWhenHidden);
    }
}

void BaseUI::Awake() {
    if (!uiPanel) {
        uiPanel = GetComponent<UIPanel>();
    }
    if (uiPanel && !bound) {
        bound = true;
        // A screen destroyed before its panel is simply not called.
        const engine::Ref<BaseUI> self(this);
        uiPanel->OnInAnimationsStart.Add([self] {
            if (self) {
                self->OnInAnimationStart();
            }
        });
        uiPanel->OnInAnimationsFinish.Add([self] {
            if (self) {
                self->OnInAnimationFinish();
            }
        });
        uiPanel->OnOutAnimationsStart.Add([self] {
            if (self) {
                self->OnOutAnimationStart();
            }
        });
        uiPanel->OnOutAnimationsFinish.Add([self] {
            if (self) {
                self->OnOutAnimationFinish();
            }
        });
    }
    OnAwake();
}

} // namespace Zelmar::UI
