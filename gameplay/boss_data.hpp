#pragma once

#include "gameplay/content_enums.hpp"

#include <vector>

struct RawBoss {
    BossType Boss = BossType::None;
    int HP = 0;
};

struct RawBossData {
    std::vector<RawBoss> rawBosss;
};

// The boss of each chapter: row i belongs to chapter i + 1.
class BossData final {
public:
    // 0 (with an error line) for a chapter without a row.
    int GetHpBoss(int chapter) const;

    RawBossData bossData;
};
