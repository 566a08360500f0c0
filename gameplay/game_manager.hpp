#pragma once

#include "gameplay/content_enums.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/respawn_event.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/trap_destroy_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/singleton.hpp"
#include "engine/math/vector3.hpp"
#include "engine/routine.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace Zelmar::Core {
class ProcessManager;
}
namespace Zelmar::Ads {
class AdsCloseEvent;
class AdsStartEvent;
struct AdsConfig;
} // namespace Zelmar::Ads
namespace Zelmar::RemoteConfig {
class RemoteConfigFetched;
}
class BossData;
struct GameConfig;
class LevelData;
class LevelRewardData;
class MaterialCollection;
class ObjectPool;
class PlayerProfile;
struct RawSkinData;
class SpriteCollection;
class TrapData;
class TutorialDescriptionData;

// Owner of a game run in the game scene: the frame rate, the process
// scheduler, the reusable bus records, the player profile and the authored
// tables. Turns the level controller's verdicts (time up, player hit, level
// won) into bus events, and saves the progress as it is made (at the end of
// a frame that changed the profile or ended a level), and when the
// application is paused or quits.
class GameManager final : public Zelmar::Core::Singleton<GameManager> {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    // Real time from the end of a level to the coin panel.
    static constexpr float TOP_PANEL_DELAY_SECONDS = 1.0f;

    GameManager();
    ~GameManager() override;

    // Set-up on wake. Tables the scene left unset start empty.
    void Init() override;

    // The level countdown fell below zero: the level is lost on time.
    void EndTimePlay();
    // The player is hit: the shield absorbs it, or a heart goes, or at the
    // last heart the revive is offered once, or the level is lost. `cause`
    // names the hazard kind for the trace.
    void EndGame(std::string_view cause = "unnamed");
    // The level is won; `position` is the player's.
    void WinGame(engine::Vector3 position);
    // The player gives the running level up (the pause menu's restart or
    // way to the map): it ends as a loss does, hazards cleared, the loss
    // traced, tracked and saved, but without the lose panel and its coins.
    // False, changing nothing, when no level is in play.
    bool LeaveLevel();
    void RespawnPlayer();
    void TrapDestroy(TrapType trapType, engine::Vector3 position);
    void Revive(int hp);
    // Overwrites gameConfig from the remote configuration, when the remote
    // table says it is to be used.
    void GetRemoteConfig();
    // Hands the advertising settings to the advertising manager, then shows
    // an app-open advertisement when gameConfig asks for one at first open.
    void SetAdsConfig();
    // The advertising settings built from gameConfig.
    Zelmar::Ads::AdsConfig BuildAdsConfig() const;
    // Points the level tables at the easy or the normal set, as
    // gameConfig.levelData says.
    void ChooseLevelSet();

    // The profile's chapter and level index joined by a hyphen ("2-7"), as
    // win and loss analytics carry it; read at the moment of the call.
    std::string LevelTag() const;

    // Writes the progress at the end of this frame. Requests of one frame
    // come to one write; a changed profile asks by itself.
    void RequestSave() { saveRequested = true; }

    EndGameEvent endGameEvent;
    TrapDestroyEvent trapDestroyEvent;
    RespawnEvent respawnEvent;
    WinGameEvent winGameEvent;
    ReviveEvent reviveEvent;
    std::unique_ptr<Zelmar::Core::ProcessManager> processManager;
    // The pooled objects' templates, set by the scene before the manager wakes.
    std::shared_ptr<ObjectPool> objectPool;
    // Authored tables, set by the scene before the manager wakes.
    std::shared_ptr<LevelData> levelData;
    std::shared_ptr<TrapData> trapData;
    std::shared_ptr<SpriteCollection> spriteCollection;
    std::shared_ptr<RawSkinData> rawSkinData;
    std::unique_ptr<PlayerProfile> playerProfile;
    std::shared_ptr<BossData> bossData;
    std::shared_ptr<TutorialDescriptionData> tutorialDescriptionData;
    std::shared_ptr<GameConfig> gameConfig;
    std::shared_ptr<LevelRewardData> levelRewardData;
    std::shared_ptr<MaterialCollection> materialCollection;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void AdsStartHandle(const Zelmar::Ads::AdsStartEvent& record);
    void AdsCloseHandle(const Zelmar::Ads::AdsCloseEvent& record);
    void RemoteConfigFetchedHandle(const Zelmar::RemoteConfig::RemoteConfigFetched& record);
    void FillMissingTables();
    // `reason`: "time" or "hearts", for the trace.
    void LoseLevel(std::string_view reason);
    // The banner and the coin panel come back after a level's end.
    void TraceLevelEnd(bool won, std::string_view reason);
    void AfterLevelEnd();
    engine::Routine ShowTopPanelLater();
    void ShowTopPanel();
    void SaveProgress();

    bool saveRequested = false;
};
