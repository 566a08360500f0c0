#pragma once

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
    template <class RemoteConfig>
    void GetRemoteConfig(RemoteConfig& remote);
};

template <class RemoteConfig>
void GameConfig::GetRemoteConfig(RemoteConfig& remote) {
    gameMode = remote.GetInt("num_game_mode");
    levelData = remote.GetInt("level_data");
    isShowBannerInGpl = remote.GetBool("is_show_banner_in_gpl");
    levelShowInterAds = remote.GetInt("level_show_inter_ads");
    interAdsIntervalTime = remote.GetInt("inter_ads_interval_time");
    shouldShowAppOpenAds = remote.GetBool("should_show_app_open_ads");
    rewardReplaceInterCount = remote.GetInt("reward_replace_inter_count");
    levelShowSpinRewardAd = remote.GetInt("level_show_spin_reward_ad");
    movementRemoteType = remote.GetInt("movement_remote_type");
    isShowAdsFirstOpen = remote.GetBool("is_show_ads_first_open");
}
