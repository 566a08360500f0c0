#include "gameplay/game_manager.hpp"

#include "gameplay/boss_data.hpp"
#include "gameplay/game_config.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/gameplay_trace.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/level_hud.hpp"
#include "gameplay/level_reward_data.hpp"
#include "gameplay/level_screens.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/material_collection.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/raw_skin_data.hpp"
#include "gameplay/sprite_collection.hpp"
#include "gameplay/trap_data.hpp"
#include "gameplay/tutorial_description_data.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/ads/ads_close_event.hpp"
#include "services/ads/ads_config.hpp"
#include "services/ads/ads_start_event.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_parameters.hpp"
#include "services/tracking/tracking_event.hpp"
#include "services/tracking/tracking_manager.hpp"
#include "services/tracking/tracking_parameter.hpp"

#include "core/event_manager.hpp"
#include "core/process_manager.hpp"
#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/settings.hpp"

#include <string_view>

namespace {

using Zelmar::Ads::AdManager;
using Zelmar::Ads::AdsType;
using Zelmar::Ads::BannerPos;
using Zelmar::Core::EventManager;
using Zelmar::RemoteConfig::RemoteConfigManager;
using Zelmar::RemoteConfig::RemoteConfigParameters;
using Zelmar::RemoteConfig::RemoteFetchStatus;
using Zelmar::Tracking::TrackingEvent;
using Zelmar::Tracking::TrackingManager;
using Zelmar::Tracking::TrackingParameter;

template <class T> void FillIfMissing(std::shared_ptr<T>& table) {
    if (!table) {
        table = std::make_shared<T>();
    }
}

} // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Init() {
    engine::Application::targetFrameRate = TARGET_FRAME_RATE;
    processManager = std::make_unique<Zelmar::Core::ProcessManager>();
    endGameEvent = EndGameEvent{};
    trapDestroyEvent = TrapDestroyEvent{};
    winGameEvent = WinGameEvent{};
    respawnEvent = RespawnEvent{};
    reviveEvent = ReviveEvent{};
    FillMissingTables();
    playerProfile = std::make_unique<PlayerProfile>(*levelData, *rawSkinData);
    levelRewardData->SetProfile(playerProfile.get());
    // A granted level reward reaches every analytics tracker.
    levelRewardData->SetTracker(
        [](std::string_view eventName, std::string_view parameterName, std::string_view value) {
            TrackingManager::TrackEvent(eventName, parameterName, value);
        });
    AdManager::Instance().ShowBanner(BannerPos::Bottom);
    ShowTopPanel();
    EventManager::Instance().AddListener(this, &GameManager::AdsStartHandle);
    EventManager::Instance().AddListener(this, &GameManager::AdsCloseHandle);
}

void GameManager::FillMissingTables() {
    // A manager the scene did not set up (created empty by the singleton
    // lookup) still runs, on empty tables.
    FillIfMissing(levelData);
    FillIfMissing(trapData);
    FillIfMissing(spriteCollection);
    FillIfMissing(rawSkinData);
    FillIfMissing(bossData);
    FillIfMissing(tutorialDescriptionData);
    FillIfMissing(gameConfig);
    FillIfMissing(levelRewardData);
    FillIfMissing(materialCollection);
}

void GameManager::OnDestroy() {
    // The bus outlives the game scene; nothing may reach a manager that is
    // gone.
    EventManager::Instance().RemoveListener(this, &GameManager::AdsStartHandle);
    EventManager::Instance().RemoveListener(this, &GameManager::AdsCloseHandle);
    EventManager::Instance().RemoveListener(this, &GameManager::RemoteConfigFetchedHandle);
}

void GameManager::Start() {
    if (RemoteConfigManager::Instance().FetchStatus() == RemoteFetchStatus::FetchFinish) {
        GetRemoteConfig();
        SetAdsConfig();
        ChooseLevelSet();
        LevelHud::Current().SetMovementRemoteType(gameConfig->movementRemoteType);
    } else {
        // Applied late, the settings reach gameConfig only: the advertising
        // settings, the level set and the movement layout stay as they are.
        EventManager::Instance().AddListener(this, &GameManager::RemoteConfigFetchedHandle);
    }
    // Restrict, never widen: a run asked to log only exceptions stays so.
    if (engine::Log::MinimumLevel() < engine::LogLevel::Error) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    }
    TrackingManager::TrackUserProperty("is_developer", "false");
}

void GameManager::RemoteConfigFetchedHandle(const Zelmar::RemoteConfig::RemoteConfigFetched& /*record*/) {
    EventManager::Instance().RemoveListener(this, &GameManager::RemoteConfigFetchedHandle);
    GetRemoteConfig();
}

void GameManager::GetRemoteConfig() {
    RemoteConfigManager& remote = RemoteConfigManager::Instance();
    if (remote.Data().isGetRemoteConfig) {
        gameConfig->GetRemoteConfig(remote);
    }
}

void GameManager::SetAdsConfig() {
    AdManager& ads = AdManager::Instance();
    ads.SetAdsConfig(BuildAdsConfig());
    if (gameConfig->isShowAdsFirstOpen) {
        ads.ShowAppOpenAds(false, {});
    }
}

Zelmar::Ads::AdsConfig GameManager::BuildAdsConfig() const {
    Zelmar::Ads::AdsConfig config;
    config.shouldShowBanner = true;
    config.bannerPos = BannerPos::Bottom;
    config.shouldShowInter = true;
    config.shouldShowAppOpen = gameConfig->shouldShowAppOpenAds;
    config.interAdsIntervalTime = static_cast<float>(gameConfig->interAdsIntervalTime);
    config.interAfterRewardTime = 30.0f;
    config.isShowInterWhenNoReward = true;
    config.rewardReplaceInterCount = gameConfig->rewardReplaceInterCount;
    config.appOpenAdsInterval = 60.0f;
    return config;
}

void GameManager::ChooseLevelSet() {
    levelData->SetLevel(gameConfig->levelData);
}

void GameManager::AdsStartHandle(const Zelmar::Ads::AdsStartEvent& record) {
    switch (record.adsType) {
    case AdsType::Interstitial:
        TrackingManager::TrackEvent(TrackingEvent::ShowInterAd);
        break;
    case AdsType::Rewarded:
        TrackingManager::TrackEvent(TrackingEvent::ShowRewardAd);
        break;
    case AdsType::AppOpen:
        TrackingManager::TrackEvent(TrackingEvent::ShowOpenAppAd);
        break;
    default:
        break;
    }
}

void GameManager::AdsCloseHandle(const Zelmar::Ads::AdsCloseEvent& record) {
    switch (record.adsType) {
    case AdsType::Interstitial:
        TrackingManager::TrackEvent(TrackingEvent::CloseInterAd);
        break;
    case AdsType::Rewarded:
        TrackingManager::TrackEvent(TrackingEvent::CloseRewardAd);
        break;
    case AdsType::AppOpen:
        TrackingManager::TrackEvent(TrackingEvent::CloseOpenAppAd);
        break;
    default:
        break;
    }
}

std::string GameManager::LevelTag() const {
    return std::to_string(playerProfile->currentChapter) + "-" + std::to_string(playerProfile->currentLevel);
}

void GameManager::EndTimePlay() {
    LoseLevel("time");
}

void GameManager::EndGame(std::string_view cause) {
    GameController& controller = GameController::Instance();
    if (controller.isUsingShield) {
        // Only the hit that breaks it is written; the shield also absorbs
        // the hits of the half second after.
        if (!controller.removeShieldRoutine) {
            GameplayTrace::ShieldBroken(cause);
        }
        controller.RemoveShield();
        return;
    }
    const int heartsBefore = controller.playerHp;
    const bool alive = controller.HasHp();
    // Hits in the grace period cost nothing, and the declined revive's call
    // comes with no heart left to lose.
    if (heartsBefore > 0 && controller.playerHp < heartsBefore) {
        GameplayTrace::HeartLost(cause, controller.playerHp);
    }
    if (alive) {
        return;
    }
    if (!controller.isRevive) {
        reviveEvent.bossHp = MapController::Instance().GetBossHp();
        EventManager::Instance().Raise(reviveEvent);
        return;
    }
    LoseLevel("hearts");
}

bool GameManager::LeaveLevel() {
    if (!GameController::HasInstance() || !GameController::Instance().LevelInPlay()) {
        return false;
    }
    TraceLevelEnd(false, "left");
    endGameEvent.leftByPlayer = true;
    EventManager::Instance().Raise(endGameEvent);
    endGameEvent.leftByPlayer = false;
    RequestSave();
    TrackingManager::TrackEvent(TrackingEvent::Lose, TrackingParameter::Level, LevelTag());
    return true;
}

void GameManager::LoseLevel(std::string_view reason) {
    TraceLevelEnd(false, reason);
    endGameEvent.leftByPlayer = false;
    EventManager::Instance().Raise(endGameEvent);
    RequestSave();
    TrackingManager::TrackEvent(TrackingEvent::Lose, TrackingParameter::Level, LevelTag());
    AfterLevelEnd();
}

void GameManager::WinGame(engine::Vector3 position) {
    TraceLevelEnd(true, {});
    winGameEvent.playerPosition = position;
    EventManager::Instance().Raise(winGameEvent);
    RequestSave();
    // The controller recorded the win first, so this names the next level.
    TrackingManager::TrackEvent(TrackingEvent::Win, TrackingParameter::Level, LevelTag());
    AfterLevelEnd();
}

void GameManager::TraceLevelEnd(bool won, std::string_view reason) {
    if (!GameController::HasInstance()) {
        return;
    }
    const GameController& controller = GameController::Instance();
    const int secondsLeft = controller.countDownProcess ? controller.countDownProcess->Current() : 0;
    GameplayTrace::LevelEnd(won, reason, secondsLeft, controller.score, controller.winScore, controller.playerHp);
}

void GameManager::AfterLevelEnd() {
    // Under that setting the banner was hidden while the level ran.
    if (!RemoteConfigManager::Instance().GetBool(RemoteConfigParameters::is_show_banner_in_gpl)) {
        AdManager::Instance().ShowBanner(BannerPos::Bottom);
    }
    StartRoutine(ShowTopPanelLater());
}

engine::Routine GameManager::ShowTopPanelLater() {
    co_await engine::Wait::RealSeconds(TOP_PANEL_DELAY_SECONDS);
    ShowTopPanel();
}

void GameManager::ShowTopPanel() {
    LevelScreens::Current().ShowTopPanel();
}

void GameManager::RespawnPlayer() {
    EventManager::Instance().Raise(respawnEvent);
}

void GameManager::TrapDestroy(TrapType trapType, engine::Vector3 position) {
    trapDestroyEvent.trapType = trapType;
    trapDestroyEvent.trapPos = position;
    EventManager::Instance().Raise(trapDestroyEvent);
}

void GameManager::Revive(int hp) {
    reviveEvent.bossHp = hp;
    EventManager::Instance().Raise(reviveEvent);
}

void GameManager::LateUpdate() {
    if (!playerProfile || !(saveRequested || playerProfile->ChangedSinceSaved())) {
        return;
    }
    saveRequested = false;
    // A process that dies without a word (its display gone, a kill) keeps
    // every win up to this frame. Without a save folder (a test scene) the
    // progress stays in memory for the quit.
    if (engine::StoredSettings::Directory().empty()) {
        return;
    }
    SaveProgress();
    // The fsyncs of a save take milliseconds: the writer thread does them.
    engine::StoredSettings::SaveInBackground();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) {
        return;
    }
    SaveProgress();
    // A paused application may be killed without another word, so the
    // stored settings go to disk now rather than at the next quit.
    engine::StoredSettings::Save();
}

void GameManager::OnApplicationQuit() {
    // The run loop writes the stored settings once every behaviour has
    // been told of the quit.
    SaveProgress();
}

void GameManager::SaveProgress() {
    playerProfile->Save();
    LevelScreens::Current().SaveProgress();
}
