/*
 * Places a level's traps, diamonds and boss, and decides which platform is solid. StartLevel
 * resets the counts, copies the level's row and starts two routines that place, wait and restart
 * themselves; StopSpawn halts them on an end, win or revive event. The lists in traps and
 * platformDiamondIds record what is taken, and TrapDestroyHandle and DestroyDiamond release it.
 * Init has to run before SetTriggerPlatform, which works on the platform list built there.
 */
#include "gameplay/map_controller.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/boss_data.hpp"
#include "gameplay/booster_bullet.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/physics_layers.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/trap.hpp"
#include "gameplay/trap_data.hpp"
#include "gameplay/trap_destroy_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/random.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Diamonds are never placed on the last platforms of the room's list.
constexpr int PLATFORMS_WITHOUT_DIAMOND = 3;

// These three kinds share their occupancy: a spot taken by one is closed to the other two. Other
// kinds compete only with themselves.
bool IsGroundKind(TrapType kind) {
    return kind == TrapType::Gorlo || kind == TrapType::Gorlina || kind == TrapType::Krompa;
}

bool Contains(const std::vector<engine::Vector3>& list, engine::Vector3 position) {
    return std::find(list.begin(), list.end(), position) != list.end();
}

} // namespace

MapController::MapController() = default;
MapController::~MapController() = default;

// Collects the platforms whose layer SetTriggerPlatform switches. The loop tests i + 1 < size
// because size - 1 would wrap to a huge number for an empty list.
void MapController::Init() {
    platforms.clear();
    const Map* room = map.Get();
    if (room == nullptr) {
        // Without a room nothing is placed; every spawn below is then a no-op.
        engine::Log::Warning("MapController: no room is set; nothing will be spawned");
        return;
    }
    // The last platform keeps its own layer: it is never triggered.
    for (size_t i = 0; i + 1 < room->platforms.size(); ++i) {
        engine::Transform* platform = room->platforms[i].Get();
        // A missing transform still adds an empty entry, so the indices here match those of the
        // room's list.
        platforms.emplace_back(platform != nullptr ? &platform->gameObject() : nullptr);
    }
}

// Each listener added here needs its matching removal in OnDestroy.
void MapController::Start() {
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    bus.AddListener(this, &MapController::TrapDestroyHandle);
    bus.AddListener(this, &MapController::EndGameHandle);
    bus.AddListener(this, &MapController::WinGameHandle);
    bus.AddListener(this, &MapController::ReviveHandle);
}

void MapController::OnDestroy() {
    // The bus outlives the scene; it must not call into a controller that is gone.
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    bus.RemoveListener(this, &MapController::TrapDestroyHandle);
    bus.RemoveListener(this, &MapController::EndGameHandle);
    bus.RemoveListener(this, &MapController::WinGameHandle);
    bus.RemoveListener(this, &MapController::ReviveHandle);
}

void MapController::StartLevel(int hpBoss) {
    // Two running cycles would both place, and the first could never be
    // stopped again once its handle is replaced.
    StopSpawn();

    RefreshTrapRates();
    platformDiamondIds = {};
    numOfTraps = 0;
    numOfDiamond = 0;
    // Emptied, not dropped: the lists keep their room from level to level.
    for (auto it = traps.begin(); it != traps.end();) {
        const int kind = static_cast<int>(it->first);
        // Only keys from Gorlo up to, but not including, TRAP_TYPE_COUNT stay. erase returns the
        // next iterator, so the loop goes on without using the erased one.
        it = kind >= static_cast<int>(TrapType::Gorlo) && kind < TRAP_TYPE_COUNT ? std::next(it) : traps.erase(it);
    }
    for (int kind = static_cast<int>(TrapType::Gorlo); kind < TRAP_TYPE_COUNT; ++kind) {
        // The index operator creates a missing list, so after this loop each kind in the range has
        // an empty list with room reserved.
        std::vector<engine::Vector3>& positions = traps[static_cast<TrapType>(kind)];
        positions.clear();
        positions.reserve(TRAP_SPOTS_RESERVED);
    }

    GameManager& manager = GameManager::Instance();
    const LevelUnitData* row =
        manager.levelData->GetLevel(manager.playerProfile->currentChapter, manager.playerProfile->currentLevel);
    // Returning here leaves both routines stopped and the counts at zero, as they were reset
    // above.
    if (row == nullptr) {
        engine::Log::Error("MapController: no level " + manager.LevelTag() + " to spawn for");
        return;
    }
    // The routines read this copy, so choosing another level in the profile does not change the
    // intervals and limits of the one in progress.
    level = *row;
    // Every pool is built before play, so spawning mid-level never builds
    // a model.
    ObjectPool::Current().Warm();

    // Set before the diamonds start, because DestroyDiamond places replacements only while this is
    // true.
    isSpawning = true;
    trapRoutineStarted = true;
    trapRoutine = StartRoutine(TrapCycle());
    if (level.LevelType == LevelType::Boss_Level) {
        SpawnBoss(hpBoss);
    }
    diamondRoutine = StartRoutine(DiamondCycle());
}

// Pairs the rows of the trap table with the level's five weights by position: the third row gets
// Krompa_rate whatever its type says. The table therefore has to keep the order Gorlo, Gorlina,
// Krompa, SkreeBird, Zindle.
void MapController::RefreshTrapRates() {
    // The old entries go first, so weights from the previous level cannot take part in the draw.
    randomizer.ClearElementList();
    GameManager& manager = GameManager::Instance();
    const auto rates =
        manager.levelData->GetTrapRate(manager.playerProfile->currentChapter, manager.playerProfile->currentLevel);
    trapRates.assign(rates.begin(), rates.end());
    const std::vector<TrapRaw>& rows = manager.trapData->rawData.trapRaws;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i >= trapRates.size()) {
            engine::Log::Error("MapController: the trap table has more rows than a level has rates; row " +
                               std::to_string(i) + " is not spawned");
            continue;
        }
        randomizer.AddOrUpdateValue(rows[i].type, trapRates[i]);
    }
}

void MapController::StopSpawn() {
    // Cleared before the early return, so DestroyDiamond places no replacement even if no routine
    // was ever started.
    isSpawning = false;
    // Before the first successful StartLevel the handles refer to no routine, so there is nothing
    // to stop.
    if (!trapRoutineStarted) {
        return;
    }
    StopRoutine(trapRoutine);
    StopRoutine(diamondRoutine);
}

// ---- traps ----

bool MapController::IsAtMax(TrapType kind) const {
    if (kind == TrapType::None) {
        return true;
    }
    const TrapRaw* row = GameManager::Instance().trapData->GetTrap(kind);
    if (row == nullptr) {
        // A kind the table does not know has no allowance at all.
        return true;
    }
    const auto found = traps.find(kind);
    const size_t live = found != traps.end() ? found->second.size() : 0;
    // The limit is for one kind; the limit on all traps together is MaxTrap, tested in TrapCycle.
    // With Max at 2, two listed positions give true and one gives false.
    return static_cast<int>(live) >= row->Max;
}

void MapController::OccupiedList(TrapType kind, std::vector<engine::Vector3>& occupied) const {
    // The caller's vector is emptied but keeps its memory, which lets PickSpot reuse one buffer.
    occupied.clear();
    auto append = [this, &occupied](TrapType k) {
        if (const auto found = traps.find(k); found != traps.end()) {
            occupied.insert(occupied.end(), found->second.begin(), found->second.end());
        }
    };
    if (IsGroundKind(kind)) {
        append(TrapType::Gorlo);
        append(TrapType::Gorlina);
        append(TrapType::Krompa);
    } else {
        append(kind);
    }
}

// Compares the number of taken positions with the number of spots the room lists for this kind.
// With four Gorlo spots, one Gorlo, one Gorlina and two Krompas standing make 4 >= 4, so Gorlo is
// out of spots. A kind without spots gives 0 >= 0 and is out as well.
bool MapController::IsOutOfSpots(TrapType kind) const {
    const Map* room = map.Get();
    if (room == nullptr) {
        return true;
    }
    const auto spots = room->trapTransforms.find(kind);
    const size_t spotCount = spots != room->trapTransforms.end() ? spots->second.size() : 0;
    // Counted, not listed: the spawner asks this for every kind on each try.
    size_t occupied = 0;
    auto count = [this, &occupied](TrapType k) {
        if (const auto found = traps.find(k); found != traps.end()) {
            occupied += found->second.size();
        }
    };
    if (IsGroundKind(kind)) {
        count(TrapType::Gorlo);
        count(TrapType::Gorlina);
        count(TrapType::Krompa);
    } else {
        count(kind);
    }
    return occupied >= spotCount;
}

// Draws a kind by weight, repeating until it gets one that is below its limit and has a spot left.
// Returns false and leaves kind unchanged when no kind qualifies.
bool MapController::DrawTrapKind(TrapType& kind) {
    bool anyAcceptable = false;
    for (const auto& entry : randomizer.ElementList()) {
        // The draw below has no other exit, so at least one acceptable kind must exist before it
        // starts. A kind with weight 0 does not count, since the loop cannot rely on it being
        // drawn.
        if (entry.Weight > 0 && !IsAtMax(entry.Value) && !IsOutOfSpots(entry.Value)) {
            anyAcceptable = true;
            break;
        }
    }
    if (!anyAcceptable) {
        return false;
    }
    do {
        kind = randomizer.GetRandom();
    } while (IsAtMax(kind) || IsOutOfSpots(kind));
    return true;
}

// Picks a random free spot. Call it only after DrawTrapKind has returned true for this kind: that
// proves there is a room with a non-empty spot list, so the at() lookup cannot throw.
engine::Transform* MapController::PickSpot(TrapType kind) {
    const Map::TransformList& spots = map->trapTransforms.at(kind);
    // Reserved on first use only; later calls reuse the buffer without allocating unless more
    // positions are needed.
    if (occupiedScratch_.capacity() == 0) {
        occupiedScratch_.reserve(64);
    }
    OccupiedList(kind, occupiedScratch_);
    const std::vector<engine::Vector3>& occupied = occupiedScratch_;
    // Only spots listed twice at one position could leave a kind that is not
    // out of spots without a free one; the room must not, and the cycle
    // must not spin on it either.
    const bool anyFree = std::any_of(spots.begin(), spots.end(), [&occupied](const auto& spot) {
        return spot && !Contains(occupied, spot->position());
    });
    if (!anyFree) {
        engine::Log::Error("MapController: every " + std::string(ToString(kind)) + " spot is taken");
        return nullptr;
    }
    // Redrawing gives each free entry the same chance. It ends because anyFree has shown that at
    // least one entry passes the same test.
    while (true) {
        const int r = engine::Random::Range(0, static_cast<int>(spots.size()));
        engine::Transform* spot = spots[static_cast<size_t>(r)].Get();
        if (spot != nullptr && !Contains(occupied, spot->position())) {
            return spot;
        }
    }
}

// The first mark of a level is placed while the booster offer holds the game
// still: its warning is heard as play starts and the mark begins to pulse,
// not behind the offer.
engine::Routine MapController::WarnOncePlaying() {
    co_await engine::Wait::Until([] { return engine::Time::timeScale > 0.0f; });
    engine::SoundCue::Raise("trap_warning");
}

// One round marks a spot, waits, places the trap there and waits again before starting the next
// round. If the level is full or no kind or spot is available, the round only waits TrapInterval
// and tries again.
engine::Routine MapController::TrapCycle() {
    if (numOfTraps < level.MaxTrap) {
        TrapType kind = TrapType::None;
        engine::Transform* spot = DrawTrapKind(kind) ? PickSpot(kind) : nullptr;
        if (spot != nullptr) {
            // Position and rotation are copied before the wait, so the trap appears where the mark
            // was shown and the spot is not read again afterwards.
            const engine::Vector3 position = spot->position();
            const engine::Quaternion rotation = spot->rotation();
            const ObjectPool& pool = ObjectPool::Current();
            // The bird dives from its spot, so its mark shows where it will drop.
            const float markOffset = kind == TrapType::SkreeBird ? -4.0f : 1.0f;
            if (engine::SceneObject* mark = pool.SpawnGameEffect(GameEffectType::Dangerous)) {
                // For a spot at height 5 the bird's mark sits at 1 and any other kind's mark at 6.
                mark->transform().SetPosition({position.x, position.y + markOffset, position.z});
            }
            if (engine::Time::timeScale > 0.0f) {
                engine::SoundCue::Raise("trap_warning");
            } else {
                StartRoutine(WarnOncePlaying());
            }
            co_await engine::Wait::Seconds(TRAP_WARNING_SECONDS);

            pool.SpawnGameEffect(GameEffectType::Cloud, {position.x, position.y, -2.0f},
                                 engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
            // The position and the count are recorded only when the pool hands out a trap, so the
            // two stay in step. Until then the spot is unlisted, which works because a single trap
            // routine runs at a time.
            if (Trap* trap = pool.SpawnTrap(kind)) {
                trap->transform().SetPositionAndRotation(position, rotation);
                const TrapRaw* row = GameManager::Instance().trapData->GetTrap(kind);
                // The last argument is true for a spot on the left half, where x is below zero. A
                // kind without a table row gets a duration of 0.
                trap->SetInfo(kind, row != nullptr ? row->Duration : 0.0f, position.x < 0.0f);
                traps[kind].push_back(position);
                numOfTraps += 1;
            }
        }
    }
    co_await engine::Wait::Seconds(level.TrapInterval);
    // The handle is replaced on each round, so StopSpawn reaches the round now running and not a
    // finished one.
    trapRoutine = StartRoutine(TrapCycle());
}

// Frees the spot of a removed trap. The event must carry the position stored at placement, not
// where the trap has moved to, or no entry matches.
void MapController::TrapDestroyHandle(const TrapDestroyEvent& record) {
    // The tutorial trap is not entered in traps or numOfTraps, so its removal must not lower the
    // count.
    if (MoveTutorialLink::Step() < MoveTutorialLink::COMPLETE_STEP) {
        return;
    }
    const auto found = traps.find(record.trapType);
    if (found == traps.end()) {
        return;
    }
    std::vector<engine::Vector3>& positions = found->second;
    // The count drops only together with a list entry, so a position reported again after its
    // entry is gone changes nothing.
    if (const auto at = std::find(positions.begin(), positions.end(), record.trapPos); at != positions.end()) {
        positions.erase(at);
        numOfTraps -= 1;
    }
}

// ---- diamonds ----

engine::Routine MapController::DiamondCycle() {
    SpawnPoint();
    if (isUsingPointUp) {
        SpawnPoint();
    }
    co_await engine::Wait::Seconds(level.PointInterval);
    diamondRoutine = StartRoutine(DiamondCycle());
}

// Reserves a random platform for a diamond and returns its index, or -1 if none is free. Platforms
// holding a diamond are excluded, and so is the one released last, so a new diamond does not
// reappear where the previous one went.
int MapController::ChoosePlatform() {
    // A room with 8 platforms gives 5 candidates, indices 0 to 4. With three platforms or fewer
    // the result is zero or negative, the search below makes no pass and -1 is returned.
    const int candidates = map ? static_cast<int>(map->platforms.size()) - PLATFORMS_WITHOUT_DIAMOND : 0;
    auto excluded = [this](int i) {
        return i == lastDiamondPlatform ||
               std::find(platformDiamondIds.begin(), platformDiamondIds.end(), i) != platformDiamondIds.end();
    };
    bool anyFree = false;
    for (int i = 0; i < candidates && !anyFree; ++i) {
        anyFree = !excluded(i);
    }
    if (!anyFree) {
        engine::Log::Error("MapController: no free platform for a diamond");
        return -1;
    }
    int i = 0;
    do {
        i = engine::Random::Range(0, candidates);
    } while (excluded(i));
    // Reserved at once, so a second diamond placed in the same round gets another platform.
    platformDiamondIds.push_back(i);
    return i;
}

void MapController::SpawnPoint() {
    // At DIAMOND_LIMIT live diamonds the call does nothing, whether it comes from the timed round
    // or from a replacement.
    if (numOfDiamond > DIAMOND_LIMIT - 1 || !map) {
        return;
    }
    const int i = ChoosePlatform();
    if (i < 0) {
        return;
    }
    const engine::Transform* p = map->platforms[static_cast<size_t>(i)].Get();
    if (p == nullptr) {
        engine::Log::Error("MapController: platform " + std::to_string(i) + " no longer exists");
        return;
    }
    const engine::Vector3 centre = p->position();
    const engine::Vector3 scale = p->localScale();
    // The scale serves as the platform's size. With the centre at (4, 1) and a scale of (6, 0.5),
    // x falls between 1 and 7 and y between 2 and 2.5, which is above the platform and within its
    // width.
    const float x = engine::Random::Range(centre.x - 0.5f * scale.x, centre.x + 0.5f * scale.x);
    const float y = engine::Random::Range(centre.y + 2.0f * scale.y, centre.y + 3.0f * scale.y);
    Diamond* diamond = ObjectPool::Current().SpawnDiamond();
    if (diamond == nullptr) {
        return;
    }
    // The index passed here is the one DestroyDiamond needs to release the platform.
    diamond->SetInfo(level.PointDuration, i, level.LevelType);
    diamond->transform().SetPosition({x, y, 0.0f});
    numOfDiamond += 1;
}

void MapController::DestroyDiamond(int platformId) {
    // The tutorial diamond is not counted in numOfDiamond, so its removal must not lower the
    // count.
    if (MoveTutorialLink::Step() < MoveTutorialLink::COMPLETE_STEP) {
        return;
    }
    if (const auto at = std::find(platformDiamondIds.begin(), platformDiamondIds.end(), platformId);
        at != platformDiamondIds.end()) {
        platformDiamondIds.erase(at);
        // Released but remembered: the replacement below cannot land on this platform, although it
        // is no longer in the list.
        lastDiamondPlatform = platformId;
    }
    numOfDiamond -= 1;
    // Once the level has ended (a winning collection ends it before telling
    // the spawner) a replacement would outlive the level, and it could even
    // be the very copy whose collection is still running, which then returns
    // it at once while the count keeps it.
    if (numOfDiamond <= 0 && isSpawning) {
        SpawnPoint();
        if (isUsingPointUp) {
            SpawnPoint();
        }
    }
}

// ---- tutorial ----

void MapController::SpawnPointTut() {
    const Map* room = map.Get();
    if (room == nullptr) {
        return;
    }
    const engine::Transform* platform = room->scoreTutPlatform.Get();
    if (platform == nullptr) {
        engine::Log::Error("MapController: the room has no tutorial diamond platform");
        return;
    }
    Diamond* diamond = ObjectPool::Current().SpawnDiamond();
    // Stored even when null, so pointTut does not keep pointing at an earlier diamond.
    pointTut = diamond;
    if (diamond == nullptr) {
        return;
    }
    // PlatformIndex gives -1 when the tutorial platform is not in the room's platform list.
    diamond->SetInfo(TUTORIAL_LIFE, room->PlatformIndex(platform), LevelType::Normal_Level);
    diamond->transform().SetPosition(platform->position() + engine::Vector3(0.0f, 2.0f, 0.0f));
}

void MapController::SpawnTrapTutorial() {
    const Map* room = map.Get();
    const engine::Transform* spot = room != nullptr ? room->tutPlatform.Get() : nullptr;
    if (room != nullptr && spot == nullptr) {
        engine::Log::Error("MapController: the room has no tutorial trap spot");
    }
    if (spot != nullptr) {
        if (Trap* trap = ObjectPool::Current().SpawnTrap(TrapType::Gorlo)) {
            trapTut = trap;
            trap->transform().SetPositionAndRotation(spot->position(), spot->rotation());
            trap->SetInfo(TrapType::Gorlo, TUTORIAL_LIFE, spot->position().x < 0.0f);
        }
    }
    // The step ends even when no trap could be placed, so a room without the spot does not hold up
    // the tutorial.
    MoveTutorialLink::EndStep();
}

// ---- bosses ----

void MapController::SpawnBoss(int hp) {
    if (map) {
        StartRoutine(DelayedBossSpawn(hp));
    }
}

engine::Routine MapController::DelayedBossSpawn(int hp) {
    co_await engine::Wait::Seconds(BOSS_SPAWN_DELAY);
    GameManager& manager = GameManager::Instance();
    // The chapter is read after the delay, so it is the profile's chapter at that moment that
    // decides the boss.
    const BossType type = manager.levelData->GetBossType(manager.playerProfile->currentChapter);
    Boss* boss = ObjectPool::Current().SpawnBoss(type);
    // Assigned before the null test, so after a failed spawn GetBossHp returns 0 and does not
    // report an earlier boss.
    currentBoss = boss;
    if (boss == nullptr) {
        co_return;
    }
    if (const engine::Transform* point = map ? map->GetBossSpawnPoint(type) : nullptr) {
        boss->transform().SetPosition(point->position());
    } else {
        // A missing point is only logged; the boss stays where the pool put it and is still set up
        // below.
        engine::Log::Error("MapController: the room has no spawn point for " + std::string(ToString(type)));
    }
    boss->SetInfo(GameController::Instance().GetPlayerTransform(), hp);
}

void MapController::SpawnBirdBoss() {
    const Map* room = map.Get();
    // Two points are required because the draw below picks index 0 or 1, the left or the right
    // one.
    if (birdBossTemplate == nullptr || room == nullptr || room->bossBirdPoint.size() < 2) {
        engine::Log::Error("MapController: no bird boss template or no bird points to spawn it at");
        return;
    }
    const engine::Transform* point = room->bossBirdPoint[static_cast<size_t>(engine::Random::Range(0, 2))].Get();
    engine::SceneObject* copy = engine::Instantiate(*birdBossTemplate);
    if (point != nullptr) {
        copy->transform().SetPosition(point->position());
    }
    Boss* boss = copy->GetComponent<Boss>();
    if (boss == nullptr) {
        engine::Log::Error("MapController: the bird boss template has no boss behaviour");
        return;
    }
    GameManager& manager = GameManager::Instance();
    boss->SetInfo(GameController::Instance().GetPlayerTransform(),
                  manager.bossData->GetHpBoss(manager.playerProfile->currentChapter));
}

void MapController::AttackBoss(engine::Vector3 position) {
    engine::SceneObject* shot = ObjectPool::Current().SpawnGameEffect(GameEffectType::BoosterBullet);
    if (shot == nullptr) {
        return;
    }
    shot->transform().SetPosition(position);
    engine::SoundCue::Raise("booster_shot");
    if (BoosterBullet* bullet = shot->GetComponent<BoosterBullet>()) {
        // The target is null when there is no boss, and the bullet is still set up with it.
        bullet->SetInfo(currentBoss.Get());
    }
}

int MapController::GetBossHp() const {
    const Boss* boss = currentBoss.Get();
    return boss != nullptr ? boss->hp : 0;
}

const Map::TransformList& MapController::GetBossGorloPlatform() const {
    // The result is a reference, so the empty list has to outlive the call; a local one would
    // dangle.
    static const Map::TransformList none;
    return map ? map->bossPlatforms : none;
}

engine::Transform* MapController::GetBossGorloStartPlatform() const {
    return map && !map->platforms.empty() ? map->platforms.front().Get() : nullptr;
}

const Map::TransformList& MapController::GetBirdBossPoint() const {
    static const Map::TransformList none;
    return map ? map->bossBirdPoint : none;
}

// ---- platforms ----

void MapController::SetTriggerPlatform(engine::SceneObject* platform) {
    if (platform == nullptr) {
        return;
    }
    const bool listed = std::any_of(platforms.begin(), platforms.end(),
                                    [platform](const engine::Ref<engine::SceneObject>& p) { return p == platform; });
    // The floor is the last entry of the room's list. Standing on it is
    // standing on no platform: the one left last must not stay solid over
    // the character's head, or a jump from the floor bumps into it.
    const Map* room = map.Get();
    // The reference is tested before it is followed, since the last entry may be empty.
    const bool floor = room != nullptr && !room->platforms.empty() && room->platforms.back() &&
                       &room->platforms.back()->gameObject() == platform;
    if (!listed && !floor) {
        return;
    }
    // All are switched off before the chosen one is switched on; the other way round, this loop
    // would undo the choice. For the floor it stops here, with no listed platform left solid.
    for (const engine::Ref<engine::SceneObject>& p : platforms) {
        if (engine::SceneObject* object = p.Get()) {
            object->SetLayer(PhysicsLayers::INACTIVE_PLATFORM);
        }
    }
    if (listed) {
        platform->SetLayer(PhysicsLayers::PLATFORM);
    }
}

// ---- end of the level ----

void MapController::EndGameHandle(const EndGameEvent& /*record*/) {
    StopSpawn();
}

void MapController::WinGameHandle(const WinGameEvent& /*record*/) {
    StopSpawn();
}

// A revive event stops placement too; it starts again only with the next StartLevel, which also
// clears the lists and counts.
void MapController::ReviveHandle(const ReviveEvent& /*record*/) {
    StopSpawn();
}
