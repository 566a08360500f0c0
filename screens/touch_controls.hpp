#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class CanvasGroup;
class OnScreenButton;
} // namespace engine

// Keeps the HUD's on-screen left, right and jump buttons in step with the
// player's settings: they press the keys the player bound (so a rebound key
// and its button stay one control), and on a desktop the player may hide
// them (invisible and untouchable; the keys and the controller still play).
class TouchControls final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::OnScreenButton>> leftButtons;
    std::vector<engine::Ref<engine::OnScreenButton>> rightButtons;
    std::vector<engine::Ref<engine::OnScreenButton>> jumpButtons;
    // One per control set, over its buttons.
    std::vector<engine::Ref<engine::CanvasGroup>> groups;

    // Applies the settings as they are now.
    void Apply();

protected:
    void Start() override;
    void Update() override;

private:
    uint32_t appliedVersion_ = 0;
    bool applied_ = false;
};
