#pragma once

#include "gameplay/content_enums.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

class EndGameEvent;
class ReviveEvent;
class Trap;
class WinGameEvent;

// Base of the shots, bombs, saws and drops fired by traps and bosses: a
// pooled copy linked to the trap that fired it (none for a boss's) and
// returned to the projectile pool of its kind.
class Projectile : public engine::Behaviour {
public:
    // Links the projectile to its trap (nullptr for a boss's) and names the
    // pool it returns to.
    virtual void SetInfo(Trap* firingTrap, TrapType projectileType);
    // Returns the projectile to its pool; nothing when it is not active.
    void SelfDestroy();

    engine::Ref<Trap> trap;
    TrapType trapType = TrapType::None;

protected:
    // Listens for the level's end from the first start on, also while the
    // copy waits in its pool.
    void Start() override;
    void OnDestroy() override;

private:
    void EndGameHandle(const EndGameEvent& record);
    void WinGameHandle(const WinGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);
};
