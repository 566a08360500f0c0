#pragma once

#include "gameplay/trap.hpp"

#include "engine/object.hpp"

namespace engine {
class Animator;
class SceneObject;
class Transform;
} // namespace engine

// The shooter: a squat creature with a cannon that fires a straight shot
// every two seconds until its life runs out. The body's attack clip calls
// CannonAttack, the cannon's attack clip calls Fire.
class Gorlo final : public Trap {
public:
    // Seconds of game time between two attacks.
    static constexpr float ATTACK_INTERVAL = 2.0f;
    // How long the muzzle flash stays.
    static constexpr float FLASH_SECONDS = 0.5f;

    // Starts the life timer, mirrors on the left half and turns the muzzle
    // to the other side there. The next attack time is left as it is.
    void SetInfo(TrapType trapType, float duration, bool rotate) override;
    // Clip event of the body: the cannon plays its attack.
    void CannonAttack();
    // Clip event of the cannon: one shot leaves the muzzle.
    void Fire();

    engine::Ref<engine::Transform> projectilePos; // muzzle
    engine::Ref<engine::Transform> effectPoint;   // muzzle flash
    // Game time of the next attack; the template's value for a new copy,
    // the last one for a reused copy.
    float duration = 0.0f;
    engine::Ref<engine::Animator> gorloAnim;
    engine::Ref<engine::Animator> cannonAnim;

protected:
    void Update() override;
    void OnDisable() override;

private:
    // Shows the muzzle flash for FLASH_SECONDS.
    void Flash();
    void ReturnFlash();

    // The flash on show; a Gorlo returned within the flash's half second
    // stops the timer that would have taken it back.
    engine::Ref<engine::SceneObject> flash;
};
