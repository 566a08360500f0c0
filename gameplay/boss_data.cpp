/*
 * Looks up a boss's hit points by chapter number.
 */
#include "gameplay/boss_data.hpp"

#include "engine/log.hpp"

#include <string>

int BossData::GetHpBoss(int chapter) const {
    const auto& rows = bossData.rawBosss;
    // Testing below 1 first keeps zero and negative chapters away from the unsigned cast. Chapter
    // 1 reads row 0.
    if (chapter < 1 || static_cast<std::size_t>(chapter) > rows.size()) {
        engine::Log::Error("BossData: no boss row for chapter " + std::to_string(chapter));
        return 0;
    }
    return rows[static_cast<std::size_t>(chapter - 1)].HP;
}
