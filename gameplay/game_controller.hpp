#pragma once

#include "gameplay/level_unit_data.hpp"

#include "core/count_down_process.hpp"
#include "core/singleton.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "engine/wall_clock.hpp"

#include <limits>
#include <memory>
#include <optional>

namespace engine {
class SceneObject;
class Transform;
struct Template;
} // namespace engine
class EndGameEvent;
class ReviveEvent;
class UseBoosterEvent;

// Runs one level at a time at the position the profile points to: resets
// hearts, score and shield, runs the level countdown, counts points toward
// the goal, applies hits with a grace period and the shield, restarts the
// player after a revive, and reports its verdicts to GameManager.
class GameController final : public Zelmar::Core::Singleton<GameController> {
public:
    static constexpr int START_HP = 3;
    // A hit less than this long (wall clock) after the last heart lost is free.
    static constexpr double HIT_GRACE_SECONDS = 2.0;
    // Game time a broken shield keeps absorbing hits.
    static constexpr float SHIELD_BREAK_SECONDS = 0.5f;
    static constexpr float PLAYER_START_YAW = 180.0f;
    // Movement tutorial steps that run the first level on their own; past
    // them the level gets the tutorial diamond and trap.
    static constexpr int MOVE_TUTORIAL_DRIVEN_STEPS = 7;

    GameController();
    ~GameController() override;

    // Creates the player character at the respawn point.
    void Init() override;

    // Loads the level at the profile's position (the chapter map's play).
    void NextLevel();
    // Plays the same level again (the lose panel's restart).
    void RestartLevel();
    // Starts the level at the profile's position. A position outside the
    // level tables (after the last chapter has been won) starts nothing.
    void LoadLevel();
    // One point; the level is won once the goal is reached.
    void AddScore();
    // Records the win in the profile, then has GameManager raise it. A level
    // is won once: later calls until the next load change nothing.
    void WinGame();
    // Applies a hit; false when no heart is left.
    bool HasHp();
    // Breaks the shield; it keeps absorbing hits for SHIELD_BREAK_SECONDS.
    void RemoveShield();
    // Resumes the level after a revive: full hearts, the score kept, the
    // countdown from the full level time.
    void PlayerRevive();
    void ChooseRevive();
    void NotChooseRevive();
    // The player character's transform; nullptr without a character.
    engine::Transform* GetPlayerTransform() const;
    bool HasShield() const { return isUsingShield; }
    void UseShieldBooster() { isUsingShield = true; }
    void CheckWin();
    // A level is loaded and being played: not yet won, lost or waiting on
    // the revive answer.
    bool LevelInPlay() const { return canWin && !isEndGame; }
    // Wins the current level at once.
    void CompleteLevel();

    // Authored references, set by the scene before the controller wakes.
    const engine::Template* playerTemplate = nullptr;
    const engine::Template* bossTemplate = nullptr;    // not read
    const engine::Template* diamondTemplate = nullptr; // not read
    engine::Ref<engine::Transform> respawnPoint;
    // The skin shop's model object; hidden until the shop opens.
    engine::Ref<engine::SceneObject> skinPreviewScene;

    int score = 0;
    int levelTime = 0;
    // The level is over or interrupted (won, lost, or awaiting the revive
    // answer): the player cannot move and hazards ignore contact.
    bool isEndGame = false;
    int startChapter = 0; // not read
    int startGold = 0;    // not read
    int winScore = 0;
    // The level's one revive offer has been answered.
    bool isRevive = false;
    std::shared_ptr<Zelmar::Core::CountDownProcess> countDownProcess;
    engine::Ref<engine::SceneObject> player;
    LevelUnitData currentLevel;
    int bossHpRivive = 0;
    bool isUsingShield = false;
    // Set when the shield breaks; cleared only by a level load.
    std::optional<engine::RoutineHandle> removeShieldRoutine;
    int playerHp = 0;
    engine::DateTime oldTimePlayerHasAttack{std::numeric_limits<double>::lowest()};

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CountDownHandle(int current);
    void EndGameHandle(const EndGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);
    void BoosterHandle(const UseBoosterEvent& record);
    // The first level, host of the movement tutorial.
    static bool IsTutorialLevel(int chapter, int level);
    // Starts the level at the profile's position; false when the position
    // is outside the tables and nothing started.
    bool StartLevelAtProfile();
    // The level start of the chapter map and of the lose panel's restart.
    void PlayLevel();
    int BossHpOfLevel() const;
    void EnsureCountDown();
    void LaunchCountDown();
    void CancelCountDown();
    void TrackStartLevel();
    engine::Routine EndShieldBreak();

    Zelmar::Core::CountDownProcess::TimeUpdateHandle countDownHandle = 0;
    // A level has been loaded and not yet won.
    bool canWin = false;
};
