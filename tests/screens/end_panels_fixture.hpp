#pragma once

// The game run in miniature (manager, level controller, small tables) with
// the level's start and end panels placed under a canvas and handed to the
// UI manager, and a bare HUD whose booster icons the panels switch.
#include "gameplay/game_run_fixture.hpp"

#include "content/end_panels_screen.hpp"

#include "screens/booter_selected_panel.hpp"
#include "screens/got_booster_panel.hpp"
#include "screens/lose_panel.hpp"
#include "screens/main_panel.hpp"
#include "screens/revive_panel.hpp"
#include "screens/ui_main_manager.hpp"
#include "screens/win_panel.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_parameters.hpp"
#include "services/remote_config/remote_config_data.hpp"
#include "services/remote_config/remote_config_data_reader.hpp"

#include <nlohmann/json.hpp>

#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace endpanels {

class EndPanelsTest : public gamerun::GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        // No network: a rewarded advertisement is never watched, an
        // interstitial is never shown (its follow-up runs at once).
        Zelmar::Ads::AdManager::SetFakeAdsOverride(false);
    }
    // The remote table's defaults, without a fetch: interstitials from the
    // fourth level of the first chapter on, the banner kept during play.
    void PlaceRemoteConfig() {
        auto table = std::make_shared<Zelmar::RemoteConfig::RemoteConfigData>();
        std::string error;
        ASSERT_TRUE(Zelmar::RemoteConfig::RemoteConfigDataReader::FromJson(nlohmann::json::parse(R"({
            "isGetRemoteConfig": false,
            "RemoteConfigList": [
              {"key": "is_show_banner_in_gpl", "type": "BOOL", "defaultValue": "true"},
              {"key": "level_show_inter_ads", "type": "INT", "defaultValue": "3"}]})"),
                                                                           *table, error))
            << error;
        engine::SceneObject* object = engine::SceneObject::Create("RemoteConfigManager");
        object->SetActive(false);
        object->AddComponent<Zelmar::RemoteConfig::RemoteConfigManager>().remoteConfigData = table;
        object->SetActive(true);
    }
    int InterLimit() const {
        return Zelmar::RemoteConfig::RemoteConfigManager::Instance().GetInt(
            Zelmar::RemoteConfig::RemoteConfigParameters::level_show_inter_ads);
    }
    void TearDown() override {
        Zelmar::Ads::AdManager::SetFakeAdsOverride(std::nullopt);
        engine::Time::timeScale = 1.0f;
        GameRunTest::TearDown();
    }

    void Build() {
        config->levelShowSpinRewardAd = 3;
        PlaceRemoteConfig();
        BuildScene();
        canvas = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        UIMainManager& ui = UIMainManager::Instance();
        engine::SceneObject* hudObject = engine::SceneObject::CreateWith<engine::RectTransform>("Hud", &canvas->transform());
        hud = &hudObject->AddComponent<MainPanel>();
        hud->shieldIcon = engine::SceneObject::CreateWith<engine::RectTransform>("ShieldIcon", &hudObject->transform());
        hud->bonusCoinIcon = engine::SceneObject::CreateWith<engine::RectTransform>("BonusIcon", &hudObject->transform());
        ui.mainPanel = hud;
        EndPanelsScreen::Build(canvas->transform(), ui);
        win = ui.winPanel.Get();
        lose = ui.losePanel.Get();
        revive = ui.revivePanel.Get();
        boosters = ui.boosterPanel.Get();
        gift = ui.gotBoosterPanel.Get();
        Frames(1);
        // The manager's start keeps only errors; the panels' notes are info.
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    // The switch is read when the manager starts; a running manager takes
    // the change directly.
    void WatchAds(bool watched) {
        Zelmar::Ads::AdManager::SetFakeAdsOverride(watched);
        Zelmar::Ads::AdManager::Instance().isFakeAds = watched;
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string("<none>"); }
    bool Logged(const std::string& line) const { return log->Count(engine::LogLevel::Info, line) > 0; }
    bool Tracked(const std::string& call) const {
        for (const std::string& c : analytics) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }

    engine::SceneObject* canvas = nullptr;
    MainPanel* hud = nullptr;
    WinPanel* win = nullptr;
    LosePanel* lose = nullptr;
    RevivePanel* revive = nullptr;
    BooterSelectedPanel* boosters = nullptr;
    GotBoosterPanel* gift = nullptr;
};

} // namespace endpanels
