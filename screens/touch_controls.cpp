/*
 * Copies the key bindings and the visibility setting to the on-screen buttons. Start applies them
 * once; after that Update compares the settings' version each frame and applies them again only
 * when it has changed.
 */
#include "screens/touch_controls.hpp"

#include "gameplay/game_settings.hpp"

#include "engine/input/on_screen_button.hpp"
#include "engine/ui/canvas_group.hpp"

void TouchControls::Start() {
    Apply();
}

void TouchControls::Update() {
    if (!applied_ || GameSettings::Instance().version() != appliedVersion_) {
        Apply();
    }
}

void TouchControls::Apply() {
    const GameSettings& settings = GameSettings::Instance();
    appliedVersion_ = settings.version();
    applied_ = true;
    const auto follow = [](const std::vector<engine::Ref<engine::OnScreenButton>>& buttons, const std::string& path) {
        for (const engine::Ref<engine::OnScreenButton>& b : buttons) {
            // A settings change that leaves this key alone does not set the button's path again.
            if (b && b->controlPath() != path) {
                b->SetControlPath(path);
            }
        }
    };
    follow(leftButtons, settings.Key(GameSettings::KeyAction::Left));
    follow(rightButtons, settings.Key(GameSettings::KeyAction::Right));
    follow(jumpButtons, settings.Key(GameSettings::KeyAction::Jump));
    const bool shown = settings.showTouchControls();
    for (const engine::Ref<engine::CanvasGroup>& g : groups) {
        if (g) {
            // Alpha alone would leave unseen buttons that still catch touches.
            g->SetAlpha(shown ? 1.0f : 0.0f);
            g->SetInteractable(shown);
            g->SetBlocksRaycasts(shown);
        }
    }
}
