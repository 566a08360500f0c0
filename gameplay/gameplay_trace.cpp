/*
 * Turns moments of play into named records with JSON fields and hands them to engine::Trace. The
 * methods share no state: each one returns if the trace is closed, and otherwise builds its fields
 * from the arguments and writes one record. Whoever reads the trace depends on the record names
 * and field keys used here.
 */
#include "gameplay/gameplay_trace.hpp"

#include "gameplay/content_enums.hpp"
#include "gameplay/level_unit_data.hpp"

#include "engine/trace.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

// Chapter and index joined by a dash: chapter 2, index 5 gives "2-5".
std::string LevelTag(int chapter, int index) {
    return std::to_string(chapter) + "-" + std::to_string(index);
}

} // namespace

void GameplayTrace::LevelStart(int chapter, int index, bool easySet, const LevelUnitData& level) {
    // Asked before the fields are built, so a closed trace costs no strings and no JSON.
    if (!engine::Trace::IsOpen()) {
        return;
    }
    // Off a boss level the boss fields are still written, as an empty text and 0, so the record
    // has the same keys for either kind of level.
    const bool boss = level.LevelType == LevelType::Boss_Level;
    engine::Trace::Write("level_start", {{"level", LevelTag(chapter, index)},
                                         {"chapter", chapter},
                                         {"index", index},
                                         {"set", easySet ? "easy" : "normal"},
                                         {"boss", boss ? std::string(ToString(level.Boss)) : std::string()},
                                         {"bossHp", boss ? level.BossHp : 0},
                                         {"goal", level.PointRequire},
                                         {"timeLimit", level.LimitTime}});
}

void GameplayTrace::LevelEnd(bool won, std::string_view reason, int secondsLeft, int score, int goal, int hearts) {
    if (!engine::Trace::IsOpen()) {
        return;
    }
    // A win is written with the reason "goal" whatever `reason` holds; only a loss passes it
    // through. Seconds and hearts are floored at 0, so -1 is written as 0.
    engine::Trace::Write("level_end", {{"won", won},
                                       {"reason", won ? std::string("goal") : std::string(reason)},
                                       {"secondsLeft", std::max(secondsLeft, 0)},
                                       {"score", score},
                                       {"goal", goal},
                                       {"hearts", std::max(hearts, 0)}});
}

void GameplayTrace::DiamondCollected(int score, int goal, bool bossLevel) {
    if (!engine::Trace::IsOpen()) {
        return;
    }
    engine::Trace::Write("diamond", {{"score", score}, {"goal", goal}, {"boss", bossLevel}});
}

void GameplayTrace::DiamondMissed() {
    if (!engine::Trace::IsOpen()) {
        return;
    }
    engine::Trace::Write("diamond_missed", nullptr);
}

void GameplayTrace::HeartLost(std::string_view cause, int heartsLeft) {
    if (!engine::Trace::IsOpen()) {
        return;
    }
    engine::Trace::Write("heart_lost", {{"cause", cause}, {"hearts", std::max(heartsLeft, 0)}});
}

void GameplayTrace::ShieldBroken(std::string_view cause) {
    if (!engine::Trace::IsOpen()) {
        return;
    }
    engine::Trace::Write("shield_broken", {{"cause", cause}});
}

void GameplayTrace::BossHit(int damage, int hpLeft) {
    if (!engine::Trace::IsOpen()) {
        return;
    }
    // `hpLeft` goes in as given, without the floor at 0 that hearts get.
    engine::Trace::Write("boss_hit", {{"damage", damage}, {"hp", hpLeft}});
}

void GameplayTrace::BoosterUsed(std::string_view booster) {
    if (!engine::Trace::IsOpen()) {
        return;
    }
    engine::Trace::Write("booster", {{"booster", booster}});
}

void GameplayTrace::Revived(int bossHp) {
    if (!engine::Trace::IsOpen()) {
        return;
    }
    engine::Trace::Write("revive", {{"bossHp", bossHp}});
}
