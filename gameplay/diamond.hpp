#pragma once

#include "gameplay/content_enums.hpp"

#include "engine/behaviour.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

class EndGameEvent;
class ReviveEvent;
class WinGameEvent;

// The collectible: a pooled copy placed above a platform by the spawner. It
// shows a coin on normal levels and a booster on boss levels, vanishes after
// its time and goes on the level's end. Touched by the player it scores a
// point, or on a boss level launches a shot at the boss.
class Diamond final : public engine::Behaviour {
public:
    // Stores the platform, picks the look for the level type and starts the
    // expiry: after timeAlive seconds the spawner is told and the diamond goes.
    void SetInfo(float timeAlive, int platform, LevelType levelType);
    // Returns the diamond to its pool; nothing when it is not active.
    void SelfDestroy();
    // Launches a shot from `position` at the current boss.
    void AttackBoss(engine::Vector3 position);

    int platformId = 0;
    engine::Ref<engine::SceneObject> coin;    // the look on normal levels
    engine::Ref<engine::SceneObject> booster; // the look on boss levels

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Expire(float timeAlive);
    void Listen(bool listen);
    void EndGameHandle(const EndGameEvent& record);
    void WinGameHandle(const WinGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);

    engine::RoutineHandle expiry;
};
