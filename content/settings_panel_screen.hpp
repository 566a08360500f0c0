#pragma once

#include <string_view>

namespace engine {
class Transform;
}
class SettingsPanel;

// Builds the settings panel (placement in data/ui/settings_layout.json):
// one row of buttons per setting, a message line, reset and back.
class SettingsPanelScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/settings_layout.json";
    // Over the pause menu that opens it.
    static constexpr int SORTING_ORDER = 52;

    static SettingsPanel& Build(engine::Transform& parent);
};
