/*
 * Pays out the points of a lost level and takes the player on to a restart or the chapter map.
 * SetInfo comes first: it credits the coins and opens the panel, so Restart and BackToHome do no
 * paying and deal with the advertisements, the banner and the next screen. The two static rules
 * read the remote settings on every call, and the pause menu uses them as well, so a change here
 * alters both ways out of a level.
 */
#include "screens/lose_panel.hpp"

#include "screens/chapter_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/ads/banner_pos.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_parameters.hpp"

#include "engine/log.hpp"
#include "engine/ui/text.hpp"

#include <string>

namespace {

using Zelmar::RemoteConfig::RemoteConfigManager;
using Zelmar::RemoteConfig::RemoteConfigParameters;

} // namespace

LosePanel::LosePanel() = default;
LosePanel::~LosePanel() = default;

// With the setting at 5, levels below 5 of chapter 1 are early, while level 5 and chapter 2's
// level 1 are not. Without a profile the answer is false, so the interstitial is asked for.
bool LosePanel::IsEarlyForInter() {
    if (!GameManager::HasInstance() || !GameManager::Instance().playerProfile) {
        return false;
    }
    const PlayerProfile& profile = *GameManager::Instance().playerProfile;
    return profile.currentChapter == 1 &&
           profile.currentLevel < RemoteConfigManager::Instance().GetInt(RemoteConfigParameters::level_show_inter_ads);
}

// Under that setting the banner stays off while a level runs.
bool LosePanel::BannerOnlyOutsideLevels() {
    return !RemoteConfigManager::Instance().GetBool(RemoteConfigParameters::is_show_banner_in_gpl);
}

void LosePanel::SetInfo(int reward) {
    if (countTxt) {
        countTxt->SetText(std::to_string(reward));
    }
    // Paid as the panel opens, whichever way the player leaves it.
    if (GameManager::HasInstance() && GameManager::Instance().playerProfile) {
        GameManager::Instance().playerProfile->AddCoin(reward);
    } else {
        engine::Log::Error("LosePanel: no profile to pay " + std::to_string(reward) + " coins to");
    }
    Show();
}

void LosePanel::Restart() {
    if (BannerOnlyOutsideLevels()) {
        Zelmar::Ads::AdManager::Instance().HideBanner(Zelmar::Ads::BannerPos::Bottom);
    }
    if (IsEarlyForInter()) {
        GameController::Instance().RestartLevel();
        Hide();
        return;
    }
    // The advertisement may outlast the panel, so the callback holds a reference it can test; the
    // level restarts either way.
    const engine::Ref<LosePanel> self(this);
    Zelmar::Ads::AdManager::Instance().ShowInterstitialAds([self] {
        GameController::Instance().RestartLevel();
        if (self) {
            self->Hide();
        }
        engine::Log::Info("show ads inter");
    });
}

void LosePanel::BackToHome() {
    if (ChapterPanel* chapter = UIMainManager::Instance().chapterPanel.Get()) {
        chapter->SetInfo();
    }
    Hide();
    if (!IsEarlyForInter()) {
        // Nothing waits for this advertisement, hence the empty callback.
        Zelmar::Ads::AdManager::Instance().ShowInterstitialAds({});
        engine::Log::Info("show ads inter");
    }
    if (BannerOnlyOutsideLevels()) {
        Zelmar::Ads::AdManager::Instance().ShowBanner(Zelmar::Ads::BannerPos::Bottom);
    }
}
