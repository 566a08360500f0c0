#include "gameplay/game_controller.hpp"

#include "gameplay/bg_manager.hpp"
#include "gameplay/camera_shake.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/gameplay_trace.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/level_hud.hpp"
#include "gameplay/level_screens.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/player_controller.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/use_booster_event.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_parameters.hpp"
#include "services/tracking/tracking_event.hpp"
#include "services/tracking/tracking_manager.hpp"
#include "services/tracking/tracking_parameter.hpp"

#include "core/event_manager.hpp"
#include "core/process_manager.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <string>

namespace {

using Zelmar::Core::EventManager;

LevelHud& Hud() {
    return LevelHud::Current();
}

void HideTopPanel() {
    LevelScreens::Current().HideTopPanel();
}

} // namespace

GameController::GameController() = default;
GameController::~GameController() = default;

void GameController::Init() {
    if (playerTemplate == nullptr) {
        return;
    }
    const engine::Vector3 start = respawnPoint ? respawnPoint->position() : engine::Vector3::zero();
    engine::SceneObject* created =
        engine::Instantiate(*playerTemplate, start, engine::Quaternion::Euler(0.0f, PLAYER_START_YAW, 0.0f));
    // New roots go to the active scene, which is not this one while the
    // loading scene still stands beside it.
    if (engine::Scene* own = gameObject().scene(); own != nullptr && created->scene() != own) {
        engine::SceneManager::MoveGameObjectToScene(created, own);
    }
    player = created;
}

void GameController::Start() {
    if (engine::SceneObject* preview = skinPreviewScene.Get()) {
        preview->SetActive(false);
    }
    EventManager::Instance().AddListener(this, &GameController::EndGameHandle);
    EventManager::Instance().AddListener(this, &GameController::ReviveHandle);
    EventManager::Instance().AddListener(this, &GameController::BoosterHandle);
    EnsureCountDown();
}

void GameController::EnsureCountDown() {
    if (countDownProcess) {
        return;
    }
    countDownProcess = std::make_shared<Zelmar::Core::CountDownProcess>(0, 0);
    countDownHandle =
        countDownProcess->AddTimeUpdateCallback([this](int current) { CountDownHandle(current); });
}

void GameController::Update() {
    // Scaled time: a time scale of 0 (the booster panel) holds the countdown.
    GameManager::Instance().processManager->UpdateProcesses(engine::Time::deltaTime);
}

void GameController::OnDestroy() {
    // The bus and the scheduler outlive this scene; neither may call into a
    // controller that is gone.
    EventManager::Instance().RemoveListener(this, &GameController::EndGameHandle);
    EventManager::Instance().RemoveListener(this, &GameController::ReviveHandle);
    EventManager::Instance().RemoveListener(this, &GameController::BoosterHandle);
    if (countDownProcess) {
        countDownProcess->RemoveTimeUpdateCallback(countDownHandle);
        countDownProcess->Cancel();
    }
}

void GameController::NextLevel() {
    PlayLevel();
}

void GameController::RestartLevel() {
    PlayLevel();
}

void GameController::PlayLevel() {
    if (!StartLevelAtProfile()) {
        return;
    }
    if (!Zelmar::RemoteConfig::RemoteConfigManager::Instance().GetBool(
            Zelmar::RemoteConfig::RemoteConfigParameters::is_show_banner_in_gpl)) {
        Zelmar::Ads::AdManager::Instance().HideBanner(Zelmar::Ads::BannerPos::Bottom);
    }
    HideTopPanel();
}

void GameController::LoadLevel() {
    StartLevelAtProfile();
}

bool GameController::StartLevelAtProfile() {
    GameManager& manager = GameManager::Instance();
    const int chapter = manager.playerProfile->currentChapter;
    const int level = manager.playerProfile->currentLevel;
    const LevelData& levels = *manager.levelData;
    // Past the last chapter the profile points beyond the tables; the
    // lookups have no entry there, so nothing may start.
    if (level < 0 || levels.IsEndChapter(chapter, level)) {
        engine::Log::Error("LoadLevel: no level " + manager.LevelTag() +
                           " in the level tables; no level started");
        return false;
    }

    manager.RespawnPlayer();
    playerHp = START_HP;
    Hud().UpdateHealth(START_HP);
    isUsingShield = false;
    MapController::Instance().isUsingPointUp = false;
    LevelScreens::Current().RefreshBoosterSlots();
    isRevive = false;
    isEndGame = false;
    if (removeShieldRoutine) {
        StopRoutine(*removeShieldRoutine);
        removeShieldRoutine.reset();
    }
    score = 0;
    currentLevel = *levels.GetLevel(chapter, level);
    BGManager::Instance().SetInfo(currentLevel.Bg);
    winScore = currentLevel.PointRequire;
    levelTime = currentLevel.LimitTime;
    canWin = true;
    const bool isBossLevel = currentLevel.LevelType == LevelType::Boss_Level;
    Hud().UpdateScore(0, winScore);
    Hud().SetLevel(level + 1, isBossLevel);
    HideTopPanel();
    LaunchCountDown();
    if (currentLevel.LevelType == LevelType::Normal_Level) {
        Hud().SetTimeBar(levelTime);
    } else {
        const int bossHp = levels.GetBossHp(chapter);
        Hud().SetBossHpBar(bossHp, bossHp);
    }
    TrackStartLevel();
    GameplayTrace::LevelStart(chapter, level, levels.IsEasyInUse(), currentLevel);
    MapController& map = MapController::Instance();
    if (IsTutorialLevel(chapter, level)) {
        // The movement tutorial drives its first steps itself; the spawner
        // never runs on this level.
        if (MoveTutorialLink::Step() > MOVE_TUTORIAL_DRIVEN_STEPS) {
            map.SpawnPointTut();
            map.SpawnTrapTutorial();
        }
        return true;
    }
    // Any other level means the player is past the movement tutorial.
    MoveTutorialLink::SetStep(MoveTutorialLink::COMPLETE_STEP);
    map.StartLevel(levels.GetBossHp(chapter));
    return true;
}

bool GameController::IsTutorialLevel(int chapter, int level) {
    return chapter == 1 && level == 0;
}

void GameController::TrackStartLevel() {
    Zelmar::Tracking::TrackingManager::TrackEvent(Zelmar::Tracking::TrackingEvent::StartLevel,
                                                  Zelmar::Tracking::TrackingParameter::Level,
                                                  GameManager::Instance().LevelTag());
}

void GameController::LaunchCountDown() {
    EnsureCountDown();
    countDownProcess->SetInfo(levelTime, 0);
    Zelmar::Core::ProcessManager& scheduler = *GameManager::Instance().processManager;
    const auto& listed = scheduler.Processes();
    if (std::find(listed.begin(), listed.end(), countDownProcess) != listed.end()) {
        // Still listed (cancelled this frame, or still running): listing it a
        // second time would advance it twice per pass, so restart it in place.
        countDownProcess->Start();
    } else {
        scheduler.LaunchProcess(countDownProcess);
    }
}

void GameController::CancelCountDown() {
    if (countDownProcess) {
        countDownProcess->Cancel();
    }
}

void GameController::CountDownHandle(int current) {
    // The scheduler gives a cancelled process one last update; what it
    // reports then (a -1 after a win in the last second) is not the level's.
    if (countDownProcess->State() == Zelmar::Core::ProcessState::CANCELLED) {
        return;
    }
    Hud().UpdateTime(current);
    if (current < 0) {
        CancelCountDown();
        GameManager::Instance().EndTimePlay();
    }
}

void GameController::EndGameHandle(const EndGameEvent& /*record*/) {
    isEndGame = true;
    CancelCountDown();
}

void GameController::BoosterHandle(const UseBoosterEvent& record) {
    if (record.idSlotBooster == UseBoosterEvent::SHIELD_SLOT) {
        isUsingShield = true;
        GameplayTrace::BoosterUsed("shield");
    } else {
        MapController::Instance().isUsingPointUp = true;
        GameplayTrace::BoosterUsed("double_diamond");
    }
}

void GameController::ReviveHandle(const ReviveEvent& record) {
    isEndGame = true;
    CancelCountDown();
    bossHpRivive = record.bossHp;
}

void GameController::AddScore() {
    score += 1;
    GameplayTrace::DiamondCollected(score, winScore, false);
    if (score >= winScore) {
        WinGame();
    }
    Hud().UpdateScore(score, winScore);
}

void GameController::WinGame() {
    if (!canWin) {
        return;
    }
    canWin = false;
    isEndGame = true;
    GameManager& manager = GameManager::Instance();
    // Recorded before the event, so every listener already sees the next
    // level's position.
    manager.playerProfile->CompleteLevel();
    const engine::Transform* body = GetPlayerTransform();
    manager.WinGame(body != nullptr ? body->position() : engine::Vector3::zero());
    CancelCountDown();
}

bool GameController::HasHp() {
    const engine::DateTime now = engine::WallClock::Now();
    if (now - oldTimePlayerHasAttack < HIT_GRACE_SECONDS) {
        return true;
    }
    oldTimePlayerHasAttack = now;
    playerHp -= 1;
    engine::SoundCue::Raise("heart_lost");
    CameraShake::Shake(CameraShake::HEART_LOST_SECONDS, CameraShake::HEART_LOST_STRENGTH);
    Hud().HeartBroken();
    Hud().UpdateHealth(playerHp);
    return playerHp > 0;
}

void GameController::RemoveShield() {
    if (removeShieldRoutine) {
        return;
    }
    if (engine::SceneObject* body = player.Get()) {
        if (PlayerController* character = body->GetComponent<PlayerController>()) {
            character->HideShield();
        }
    }
    // The hit that breaks the shield starts the same grace as a lost
    // heart: a hazard still touching the character after the break's half
    // second would otherwise take a heart for the hit the shield blocked.
    oldTimePlayerHasAttack = engine::WallClock::Now();
    removeShieldRoutine = StartRoutine(EndShieldBreak());
    engine::SoundCue::Raise("shield_broken");
    Hud().ShieldBroken();
    Hud().UpdateShieldBooster(false);
}

engine::Routine GameController::EndShieldBreak() {
    co_await engine::Wait::Seconds(SHIELD_BREAK_SECONDS);
    isUsingShield = false;
}

void GameController::PlayerRevive() {
    GameManager& manager = GameManager::Instance();
    manager.RespawnPlayer();
    engine::SoundCue::Raise("revive");
    playerHp = START_HP;
    Hud().UpdateHealth(START_HP);
    isEndGame = false;
    isUsingShield = false;
    const bool isBossLevel = currentLevel.LevelType == LevelType::Boss_Level;
    Hud().UpdateScore(score, winScore);
    Hud().SetLevel(manager.playerProfile->currentLevel + 1, isBossLevel);
    HideTopPanel();
    LaunchCountDown();
    if (currentLevel.LevelType == LevelType::Normal_Level) {
        Hud().SetTimeBar(levelTime);
    } else {
        Hud().SetBossHpBar(bossHpRivive, BossHpOfLevel());
    }
    const PlayerProfile& profile = *manager.playerProfile;
    if (IsTutorialLevel(profile.currentChapter, profile.currentLevel)) {
        MapController::Instance().SpawnPointTut();
        MapController::Instance().SpawnTrapTutorial();
    } else {
        // The boss comes back with the hit points it had when the player fell.
        MapController::Instance().StartLevel(bossHpRivive);
    }
    TrackStartLevel();
    GameplayTrace::Revived(bossHpRivive);
}

int GameController::BossHpOfLevel() const {
    const int chapter = GameManager::Instance().playerProfile->currentChapter;
    const LevelData& levels = *GameManager::Instance().levelData;
    // A chapter the tables do not hold (no level was loaded) has no boss to
    // look up; the level row at hand is all there is.
    return levels.IsEndChapter(chapter, 0) ? currentLevel.BossHp : levels.GetBossHp(chapter);
}

void GameController::ChooseRevive() {
    isRevive = true;
}

void GameController::NotChooseRevive() {
    isRevive = true;
}

engine::Transform* GameController::GetPlayerTransform() const {
    engine::SceneObject* body = player.Get();
    return body != nullptr ? &body->transform() : nullptr;
}

void GameController::CheckWin() {
    if (score >= winScore) {
        WinGame();
    }
}

void GameController::CompleteLevel() {
    score = winScore;
    AddScore();
}
