#pragma once

// Every hazard template at once: the traps with their projectiles and
// muzzle flash, and the bosses with the Gorlo boss's shot. Register them
// with the room's templates, before the object pool is filled.
class HazardTemplates final {
public:
    static void Register();
};
