#pragma once

#include "gameplay/content_enums.hpp"

#include "engine/behaviour.hpp"
#include "engine/routine.hpp"

class EndGameEvent;
class ReviveEvent;
class WinGameEvent;

// Base of the hostile characters the spawner places on the room's spots.
// A trap is a pooled copy: the spawner takes it from ObjectPool, places it
// and calls SetInfo; the trap hurts the player on contact and removes itself
// (SelfDestroy) when its life ends or the level ends, which returns it to its
// pool and reports the freed spot through TrapDestroyEvent.
//
// Kinds derive from Trap and override SetInfo to start their own cycle;
// they call the base SetInfo (or StartLifeTimer) when they live on a timer,
// and Mirror for the left half of the room.
class Trap : public engine::Behaviour {
public:
    // Starts the trap: duration is the life of its kind, rotate is true on
    // the left half of the room. The base stores the kind and starts the
    // life timer; rotate is for the kinds that face the other way there.
    virtual void SetInfo(TrapType trapType, float duration, bool rotate);
    // Removes the trap with a smoke puff and reports its spot free. Nothing
    // for a trap that is not active, so a double removal returns it once.
    void SelfDestroy(TrapType trapType);

    TrapType type = TrapType::None;

protected:
    // Waits `duration` of game time, then SelfDestroy(type).
    void StartLifeTimer(float duration);
    // Local scale z becomes -|z| when rotate, +|z| otherwise.
    void Mirror(bool rotate);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    engine::Routine LifeTimer(float duration);
    void Listen(bool listen);
    void EndGameHandle(const EndGameEvent& record);
    void WinGameHandle(const WinGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);

    engine::RoutineHandle lifeTimer;
};
