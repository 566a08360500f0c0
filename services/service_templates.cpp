/*
 * Registers the recipes from which the tracking, remote configuration and advertisement managers
 * are built. Register only stores the three functions; each adds its component to the root it is
 * given and fills in the authored values when its template is built. Settings are therefore read
 * at that moment, not at registration.
 */
#include "services/service_templates.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/ads/ads_settings.hpp"
#include "services/ads/sdk/simulated_max_sdk.hpp"
#include "services/remote_config/remote_config_data_reader.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/tracking/tracking_manager.hpp"

#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"

#include <string>

namespace Zelmar {

void ServiceTemplates::Register() {
    engine::Resources::RegisterTemplate(engine::Template{
        std::string(TRACKING_MANAGER), [](engine::SceneObject& root) {
            auto& manager = root.AddComponent<Tracking::TrackingManager>();
            // This build reports to Firebase and Facebook; GameAnalytics would
            // receive nothing anyway.
            manager.trackerTypes = {Tracking::TrackerType::Firebase, Tracking::TrackerType::Facebook};
        }});
    engine::Resources::RegisterTemplate(
        engine::Template{std::string(REMOTE_CONFIG_MANAGER), [](engine::SceneObject& root) {
                             auto& manager = root.AddComponent<RemoteConfig::RemoteConfigManager>();
                             // Init replaces a missing table with an empty one, so the loaded
                             // table has to be in place before the manager wakes.
                             manager.remoteConfigData = RemoteConfig::RemoteConfigDataReader::Load();
                         }});
    engine::Resources::RegisterTemplate(
        engine::Template{std::string(AD_MANAGER), [](engine::SceneObject& root) {
                             auto& manager = root.AddComponent<Ads::AdManager>();
                             // A local copy is loaded for each build, so writing the seed into it
                             // below changes no shared settings.
                             Ads::AdsSettings settings = Ads::AdsSettings::Load();
                             settings.ApplyTo(manager);
                             // The network's failures follow the game's seed.
                             settings.simulatedNetwork.seed = engine::Random::Seed();
                             // Must follow the seed assignment, otherwise the simulated network
                             // would be given the seed from the loaded settings.
                             Ads::SimulatedMaxSdk::SetAuthoredSettings(settings.simulatedNetwork);
                         }});
}

} // namespace Zelmar
