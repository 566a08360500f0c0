/*
 * Looks up the room's transforms by boss type and platforms by identity, reporting a miss as
 * nullptr or -1.
 */
#include "gameplay/map.hpp"

#include "engine/transform.hpp"

engine::Transform* Map::GetBossSpawnPoint(BossType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(bossSpawnPoint.size())) {
        return nullptr;
    }
    return bossSpawnPoint[static_cast<size_t>(index)].Get();
}

int Map::PlatformIndex(const engine::Transform* platform) const {
    if (platform == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < platforms.size(); ++i) {
        // The argument is not null here, so an empty entry cannot match it.
        if (platforms[i].Get() == platform) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
