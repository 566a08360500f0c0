#pragma once

#include <string_view>

struct LevelUnitData;

// The run trace's play records: what a tool needs to follow a level from the
// trace alone (start and end, every diamond, heart, shield, boss hit and
// booster), written beside the bus events. Each call does nothing while no
// trace is open, so play pays nothing for it then.
class GameplayTrace final {
public:
    // A level begins at `chapter`-`index` of the easy or the normal set.
    static void LevelStart(int chapter, int index, bool easySet, const LevelUnitData& level);
    // The level is decided: won, or lost on `reason` ("time" or "hearts").
    static void LevelEnd(bool won, std::string_view reason, int secondsLeft, int score, int goal, int hearts);
    // A diamond was taken; on a boss level it becomes a shot at the boss and
    // the score does not move.
    static void DiamondCollected(int score, int goal, bool bossLevel);
    // A diamond vanished untaken.
    static void DiamondMissed();
    // A hit cost a heart; `cause` names the hazard kind that hit.
    static void HeartLost(std::string_view cause, int heartsLeft);
    // A hit broke the shield instead of costing a heart.
    static void ShieldBroken(std::string_view cause);
    static void BossHit(int damage, int hpLeft);
    // "shield" or "double_diamond", taken into the level.
    static void BoosterUsed(std::string_view booster);
    // The player came back after the revive offer, hearts refilled.
    static void Revived(int bossHp);

    GameplayTrace() = delete;
};
