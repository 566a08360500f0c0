#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

namespace engine {
class Transform;
}
class EndGameEvent;
class ReviveEvent;
class WinGameEvent;

// Base of the bosses of the boss levels. A boss is a fresh copy of its
// template (never pooled), made by the spawner one second after the level
// starts and destroyed, with a smoke puff, when the level ends, is won or
// offers a revive. Booster shots aim at attackPoint and take one hit point
// each; at 0 the level is won.
//
// Kinds derive from Boss and override SetInfo to start their own cycle,
// calling the base to store the player and the hit points.
class Boss : public engine::Behaviour {
public:
    virtual void SetInfo(engine::Transform* playerTransform, int hitPoints);
    // Lowers hp (never below 0); at 0 the level is won.
    void TakeDamage(int damage);
    int GetHp() const { return hp; }
    engine::Transform* GetAttackPoint() const { return attackPoint.Get(); }

    engine::Ref<engine::Transform> player;
    int hp = 0;
    engine::Ref<engine::Transform> attackPoint;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Called first by the removal, before the copy is destroyed: kinds return
    // what they placed in the room (warning marks).
    virtual void OnRemove() {}

private:
    void Remove();
    void Listen(bool listen);
    void EndGameHandle(const EndGameEvent& record);
    void WinGameHandle(const WinGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);
};
