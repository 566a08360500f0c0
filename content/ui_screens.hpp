#pragma once

#include <string_view>

namespace engine {
class Transform;
}
class UIMainManager;

// The authored screens of the game scene: the UI manager's root canvas with
// the panel background, the in-level HUD and the coin bar, placed from the
// layout in data/ui/hud_layout.json; and the floating text the object pool
// hands out. Screens of other kinds join the manager's tree as children.
class UiScreens final {
public:
    static constexpr std::string_view MANAGER_TEMPLATE = "UIMainManager";
    static constexpr std::string_view FLY_TEXT_TEMPLATE = "FlyUIText";
    // Sorting orders: the HUD lies under every panel, the coin bar over them.
    static constexpr int MAIN_PANEL_ORDER = 0;
    static constexpr int TOP_PANEL_ORDER = 30;
    static constexpr int BACKGROUND_ORDER = -1;
    // Above the shop and the end panels, under the coin bar and tutorials.
    static constexpr int FLY_TEXT_ORDER = 28;
    // Over the coin bar the coins of a win land on.
    static constexpr int COIN_FLY_ORDER = 31;
    // Control paths the on-screen movement and jump buttons drive; the
    // character's input actions are bound to them.
    static constexpr std::string_view LEFT_CONTROL = "<Keyboard>/a";
    static constexpr std::string_view RIGHT_CONTROL = "<Keyboard>/d";
    static constexpr std::string_view JUMP_CONTROL = "<Keyboard>/space";
    static constexpr int HEART_COUNT = 3;

    // Loads the UI animation presets into the resource store and registers
    // the templates; safe to call again.
    static void RegisterTemplates();
    // Builds the manager with its screens under `parent` (the root of the
    // active scene by default). Call while the scene is built, before the
    // other managers wake.
    static UIMainManager* Place(engine::Transform* parent = nullptr);
};
