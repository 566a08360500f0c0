#pragma once

#include <string_view>

namespace Zelmar {

// The resource templates the three service managers are created from when a
// scene does not hold them: "TrackingManager", "RemoteConfigManager" and
// "AdManger". Each reads its authored values (data/remote_config.json,
// data/ads.json) when it is built.
class ServiceTemplates final {
public:
    static constexpr std::string_view TRACKING_MANAGER = "TrackingManager";
    static constexpr std::string_view REMOTE_CONFIG_MANAGER = "RemoteConfigManager";
    static constexpr std::string_view AD_MANAGER = "AdManger";

    // Registers the three with engine::Resources; the game's boot calls it
    // once, before the first scene loads.
    static void Register();

    ServiceTemplates() = delete;
};

} // namespace Zelmar
