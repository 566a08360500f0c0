#pragma once

#include "services/remote_config/remote_config_parameters.hpp"

// Tunable game and advertising settings. The authored values stand unless
// the remote configuration overwrites them at start.
struct GameConfig {
    int gameMode = 0;
    int levelData = 0; // 1 selects the easy level set
    bool isShowBannerInGpl = true;
    int levelShowInterAds = 3;
    int movementRemoteType = 0;
    int interAdsIntervalTime = 30;
    bool shouldShowAppOpenAds = true;
    int rewardReplaceInterCount = 3;
    int levelShowSpinRewardAd = 3;
    bool isShowAdsFirstOpen = false;

    // Overwrites every field from its remote key. `remote` is the remote
    // configuration (anything with GetInt(key) and GetBool(key)); the keys
    // are read in a fixed order, each with the getter of its field's type.
    template <class Remote>
    void GetRemoteConfig(Remote& remote);
};

template <class Remote>
void GameConfig::GetRemoteConfig(Remote& remote) {
    using Keys = Zelmar::RemoteConfig::RemoteConfigParameters;
    gameMode = remote.GetInt(Keys::num_game_mode);
    levelData = remote.GetInt(Keys::level_data);
    isShowBannerInGpl = remote.GetBool(Keys::is_show_banner_in_gpl);
    levelShowInterAds = remote.GetInt(Keys::level_show_inter_ads);
    interAdsIntervalTime = remote.GetInt(Keys::INTER_ADS_INTERVAL_TIME);
    shouldShowAppOpenAds = remote.GetBool(Keys::SHOULD_SHOW_APP_OPEN_ADS);
    rewardReplaceInterCount = remote.GetInt(Keys::REWARD_REPLACE_INTER_COUNT);
    levelShowSpinRewardAd = remote.GetInt(Keys::LEVEL_SHOW_SPIN_REWARD_AD);
    movementRemoteType = remote.GetInt(Keys::MOVEMENT_REMOTE_TYPE);
    isShowAdsFirstOpen = remote.GetBool(Keys::IS_SHOW_ADS_FIRST_OPEN);
}
