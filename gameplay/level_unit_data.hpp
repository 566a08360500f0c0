#pragma once

#include "gameplay/content_enums.hpp"

// One level as authored. The field names are the table's column names, so
// the JSON rows and the code read the same.
struct LevelUnitData {
    int Chapter = 0;
    ::LevelType LevelType = ::LevelType::None;
    int Bg = 0;
    BossType Boss = BossType::None;
    int BossHp = 0;
    int level = 0;
    int PointRequire = 0;
    float PointInterval = 0.0f;
    float PointDuration = 0.0f;
    float TrapInterval = 0.0f;
    int MaxTrap = 0;
    int LimitTime = 0;
    int Gorlo_rate = 0;
    int Gorlina_rate = 0;
    int Krompa_rate = 0;
    int SkreeBird_rate = 0;
    int Zindle_rate = 0;
};

// The authoring rows of the normal and the easy set carry the very same
// columns as the level record.
using LevelRaw = LevelUnitData;
using EasyLevelRaw = LevelUnitData;
