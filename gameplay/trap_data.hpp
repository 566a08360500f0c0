#pragma once

#include "gameplay/content_enums.hpp"

#include <vector>

struct TrapRaw {
    TrapType type = TrapType::None;
    int Rate = 0;
    int Max = 0;
    int LevelUnlock = 0;
    float Duration = 0.0f;
};

struct TrapRawData {
    std::vector<TrapRaw> trapRaws;
};

// Per trap kind: how many may stand at once and how long one lives. The
// spawner pairs row i with the level's i-th rate, so the rows are kept in
// the order Gorlo, Gorlina, Krompa, SkreeBird, Zindle.
class TrapData final {
public:
    // The first row of that kind, or nullptr when none matches.
    const TrapRaw* GetTrap(TrapType trapType) const;

    TrapRawData rawData;
};
