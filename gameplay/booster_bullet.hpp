#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

class Boss;
class EndGameEvent;
class ReviveEvent;
class WinGameEvent;

// The homing shot a collected diamond becomes on a boss level: a pooled
// effect that flies to the boss's attack point and takes one hit point.
class BoosterBullet final : public engine::Behaviour {
public:
    // Distance to the attack point at which the shot counts as arrived.
    static constexpr float HIT_DISTANCE = 0.1f;

    // A shot without a target (or whose boss has gone) does nothing until
    // the level's end returns it.
    void SetInfo(Boss* boss);

    engine::Ref<Boss> target;
    float speed = 10.0f; // units per second; authored

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Return();
    void Listen(bool listen);
    void EndGameHandle(const EndGameEvent& record);
    void WinGameHandle(const WinGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);
};
