#pragma once

#include "gameplay/content_enums.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <map>
#include <vector>

namespace engine {
class Transform;
}

// The room's layout: lists of scene transforms the spawner and the bosses
// read. Everything here is scene data, set when the room is built.
class Map final : public engine::Behaviour {
public:
    using TransformList = std::vector<engine::Ref<engine::Transform>>;

    // bossSpawnPoint[type], or nullptr when the room has no point for it.
    engine::Transform* GetBossSpawnPoint(BossType type) const;
    // The index of the transform in platforms, or -1.
    int PlatformIndex(const engine::Transform* platform) const;

    // For each trap kind, the spots where it may appear (position and facing).
    std::map<TrapType, TransformList> trapTransforms;
    // In a fixed order: the index is a platform's identifier for diamonds.
    // The diamond rules never use the last three entries, the triggering
    // rule never the last one.
    TransformList platforms;
    TransformList bossPlatforms;
    // Left, right, top, idle, left drop limit, right drop limit.
    TransformList bossBirdPoint;
    engine::Ref<engine::Transform> tutPlatform;
    engine::Ref<engine::Transform> scoreTutPlatform;
    // Indexed by BossType value.
    TransformList bossSpawnPoint;
};
