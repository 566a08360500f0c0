#pragma once

#include "gameplay/content_enums.hpp"
#include "gameplay/level_unit_data.hpp"
#include "gameplay/map.hpp"

#include "core/singleton.hpp"
#include "core/weighted_randomizer.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <map>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
struct Template;
} // namespace engine
class Boss;
class Diamond;
class EndGameEvent;
class ReviveEvent;
class Trap;
class TrapDestroyEvent;
class WinGameEvent;

// Fills the room while a level runs: diamonds on random platforms on one
// timer, traps on free spots on another (each after a warning mark), the
// boss of a boss level, and the fixed tutorial diamond and trap. It also
// decides which platform is solid under the player.
//
// Traps plug in through ObjectPool (their templates) and report their
// removal with GameManager::TrapDestroy, which frees their spot here;
// bosses read the room through GetBossGorloPlatform, GetBossGorloStartPlatform
// and GetBirdBossPoint.
class MapController final : public Zelmar::Core::Singleton<MapController> {
public:
    // The timer keeps at most this many diamonds.
    static constexpr int DIAMOND_LIMIT = 7;
    // Seconds between a trap's warning mark and the trap.
    static constexpr float TRAP_WARNING_SECONDS = 2.0f;
    static constexpr float BOSS_SPAWN_DELAY = 1.0f;
    // Life of the tutorial diamond and trap, seconds.
    static constexpr float TUTORIAL_LIFE = 90.0f;

    MapController();
    ~MapController() override;

    // Lists the triggerable platforms: every platform of the room but the last.
    void Init() override;

    // Resets the counters and starts the spawners; on a boss level also the
    // boss, with hpBoss hit points.
    void StartLevel(int hpBoss);
    void StopSpawn();
    void SpawnPointTut();
    // Places the tutorial trap and ends the tutorial's current step.
    void SpawnTrapTutorial();
    // A diamond was collected or expired; the last one is replaced at once.
    void DestroyDiamond(int platformId);
    // Launches a booster shot from `position` at the current boss.
    void AttackBoss(engine::Vector3 position);
    // The current boss's hit points; 0 without a live boss.
    int GetBossHp() const;
    const Map::TransformList& GetBossGorloPlatform() const;
    engine::Transform* GetBossGorloStartPlatform() const;
    const Map::TransformList& GetBirdBossPoint() const;
    // Makes `platform` the one solid platform; one that is not triggerable
    // changes nothing.
    void SetTriggerPlatform(engine::SceneObject* platform);
    void UsingPointUpBooster(bool isUsing) { isUsingPointUp = isUsing; }
    // Starts the delayed boss spawn.
    void SpawnBoss(int hp);
    // A bird boss at the left or right bird point; currentBoss is not set.
    void SpawnBirdBoss();
    // Places one diamond above a free platform (nothing at the limit).
    void SpawnPoint();

    // The spawner is running (between StartLevel and StopSpawn).
    bool IsSpawning() const { return isSpawning; }

    engine::Ref<Map> map;
    const engine::Template* bossTemplate = nullptr; // not used
    const engine::Template* birdBossTemplate = nullptr;
    engine::Ref<Diamond> pointTut;
    engine::Ref<Trap> trapTut;
    engine::Ref<Boss> currentBoss;
    // Occupied spots: for each kind, the positions of its live traps.
    std::map<TrapType, std::vector<engine::Vector3>> traps;
    static constexpr size_t TRAP_SPOTS_RESERVED = 16;
    int numOfTraps = 0;
    int numOfDiamond = 0;
    LevelUnitData level;
    engine::RoutineHandle trapRoutine;
    engine::RoutineHandle diamondRoutine;
    std::vector<int> platformDiamondIds;
    // Never reset: the platform whose diamond went last stays excluded
    // across levels.
    int lastDiamondPlatform = 0;
    Zelmar::Core::WeightedRandomizer<TrapType> randomizer{10, 0};
    bool isUsingPointUp = false;
    std::vector<int> trapRates;
    std::vector<engine::Ref<engine::SceneObject>> platforms;

    // The rules of the trap cycle, public for the tools that check a room.
    bool IsAtMax(TrapType kind) const;
    // Ground kinds share their spots; the bird and Zindle avoid only their own.
    // The positions taken by kind's traps (every ground kind's, for a ground
    // kind) into `out`, cleared first.
    void OccupiedList(TrapType kind, std::vector<engine::Vector3>& out) const;
    // Reused by PickSpot, which runs for every trap placed.
    std::vector<engine::Vector3> occupiedScratch_;
    bool IsOutOfSpots(TrapType kind) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RefreshTrapRates();
    // Draws a kind that is neither at its maximum nor out of spots; false
    // when no kind with a weight qualifies (the cycle is skipped).
    bool DrawTrapKind(TrapType& kind);
    // A spot of the kind whose position is free; nullptr when none is.
    engine::Transform* PickSpot(TrapType kind);
    // A platform index for a diamond; -1 when every platform is excluded.
    int ChoosePlatform();

    engine::Routine TrapCycle();
    engine::Routine WarnOncePlaying();
    engine::Routine DiamondCycle();
    engine::Routine DelayedBossSpawn(int hp);

    void TrapDestroyHandle(const TrapDestroyEvent& record);
    void EndGameHandle(const EndGameEvent& record);
    void WinGameHandle(const WinGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);

    bool trapRoutineStarted = false;
    bool isSpawning = false;
};
