#pragma once

#include "gameplay/content_enums.hpp"

#include "engine/behaviour.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/ray.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/routine.hpp"

#include <array>
#include <functional>

namespace engine {
class CharacterMover;
class Collider;
class Component;
class SceneObject;
class Transform;
} // namespace engine
class EndGameEvent;
class InputReader;
class PlayerActionControl;
class PlayerOutfit;
class RespawnEvent;
class ReviveEvent;
class UFO;
class UfoEvent;
class UseBoosterEvent;
class WinGameEvent;

// The player's character: reads the input, applies its own gravity, jumps
// from the ground, moves with the character mover, makes the platform under
// it the solid one, and reacts to the level's events (death look, win pose,
// respawn, shield, boarding the UFO). It does not detect damage: hazards
// test for its "Player" tag.
class PlayerController final : public engine::Behaviour {
public:
    // Fastest fall and fastest rise, units per second.
    static constexpr float MIN_VERTICAL_SPEED = -14.0f;
    static constexpr float MAX_VERTICAL_SPEED = 100.0f;
    // How fast the character turns toward its running direction.
    static constexpr float TURN_RATE = 15.0f;
    static constexpr float WIN_YAW = 200.0f;
    static constexpr float BOARDING_DELAY = 1.5f;
    static constexpr float BOARDING_SECONDS = 1.0f;
    // Where the character stands after a respawn when the level controller
    // has no start point.
    static constexpr engine::Vector3 RESPAWN_POSITION{0.0f, -3.5f, 0.0f};

    PlayerController();
    ~PlayerController() override;

    void ShowShield();
    // Hides the shield with its breaking effect.
    void HideShield();
    // Animation events of the character.
    void SpawnSoulEffect();
    void SpawnBloodEffect();
    void EnableCC();
    // Editor preview: dresses the model in skinType.
    void SetSkin();

    bool IsGrounded() const { return grounded; }

    engine::Ref<InputReader> input;
    engine::Ref<engine::CharacterMover> characterController;
    engine::Ref<PlayerActionControl> playerActionControl;
    engine::Ref<PlayerOutfit> playerOutfit;
    engine::Ref<engine::Transform> model; // not used
    engine::Ref<engine::Transform> bloodTrans;
    engine::Ref<engine::SceneObject> mesh;
    // Called when the character touches down from a fall (the model's
    // squash); bound by the character's template.
    std::function<void()> onLanded;
    engine::Ref<engine::SceneObject> shield;
    engine::Ref<engine::Transform> rayTransform;
    engine::Ref<engine::Component> rb; // not used
    float speed = 5.0f;
    float jumpHeigh = 10.0f;
    engine::LayerMask ground;
    engine::LayerMask platformTrigger;
    engine::Ref<engine::Transform> checkGroundPoint;
    engine::Ref<engine::Transform> checkHeadPoint; // not used
    float checkGroundRadius = 0.2f;
    engine::Vector3 velocity;
    float gravity = -10.0f;
    engine::Ref<engine::SceneObject> bloodPool;
    ImposterSkinType skinType = ImposterSkinType::Red;
    std::array<engine::Collider*, 10> cols{};
    engine::Ray ray;
    std::array<engine::RaycastHit, 10> hits{}; // not used
    float rayDistance = 1.0f;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TriggerPlatformBelow();
    bool CheckGround();
    void DoJump();
    void HorizontalMove(float deltaTime);
    // Nothing to steer: the level is over, or the chapter map has the keys.
    bool LevelOver() const;
    void Respawn();
    engine::Routine Board(engine::Vector3 ufoPos, engine::Ref<UFO> ufo);

    void EndGameHandle(const EndGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);
    void WinGameHandle(const WinGameEvent& record);
    void RespawnHandle(const RespawnEvent& record);
    void UfoHandle(const UfoEvent& record);
    void UseBoosterHandle(const UseBoosterEvent& record);
    void Die();

    bool grounded = false;
    bool wasGrounded = false;
    // The top of the current time in the air, for the height of a landing.
    float highestInAir = 0.0f;
    // A smaller drop (a step down, the settle after being put down) makes no
    // landing sound or squash.
    static constexpr float MIN_LANDING_DROP = 0.2f;
};
