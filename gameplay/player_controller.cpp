/*
 * Moves the character each frame and answers the level's events. Update tests the platform and the
 * ground, handles a landing, settles the vertical speed by gravity or a jump, and then moves
 * vertically before it moves and turns sideways. The event handlers are registered in Start and
 * change the layer, outfit, animation and mover. While the mover is disabled Update stops short of
 * any movement, which leaves the position to boarding and respawn. Only the vertical part of
 * velocity is written here; sideways motion comes fresh from the input.
 */
#include "gameplay/player_controller.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/input_reader.hpp"
#include "gameplay/level_screens.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/physics_layers.hpp"
#include "gameplay/player_action_control.hpp"
#include "gameplay/player_outfit.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/respawn_event.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/ufo.hpp"
#include "gameplay/ufo_event.hpp"
#include "gameplay/use_booster_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

#include <algorithm>

namespace {

// Below this squared length the movement counts as none.
constexpr float STILL_SQR_MAGNITUDE = 1e-10f;

} // namespace

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

// A listener added here needs its matching removal in OnDestroy.
void PlayerController::Start() {
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    bus.AddListener(this, &PlayerController::EndGameHandle);
    bus.AddListener(this, &PlayerController::WinGameHandle);
    bus.AddListener(this, &PlayerController::RespawnHandle);
    bus.AddListener(this, &PlayerController::UfoHandle);
    bus.AddListener(this, &PlayerController::ReviveHandle);
    bus.AddListener(this, &PlayerController::UseBoosterHandle);
    if (PlayerOutfit* outfit = playerOutfit.Get()) {
        outfit->SetAliveOutfit(GameManager::Instance().playerProfile->skinProfile.currentSkin);
    }
    if (const engine::Transform* origin = rayTransform.Get()) {
        // Taken once at the start; TriggerPlatformBelow reads the transform again each frame
        // instead of using this ray.
        ray = engine::Ray(origin->position(), origin->forward());
    }
}

void PlayerController::OnDestroy() {
    // The bus outlives the character; it must not call into a freed one.
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    bus.RemoveListener(this, &PlayerController::EndGameHandle);
    bus.RemoveListener(this, &PlayerController::WinGameHandle);
    bus.RemoveListener(this, &PlayerController::RespawnHandle);
    bus.RemoveListener(this, &PlayerController::UfoHandle);
    bus.RemoveListener(this, &PlayerController::ReviveHandle);
    bus.RemoveListener(this, &PlayerController::UseBoosterHandle);
}

void PlayerController::Update() {
    const float deltaTime = engine::Time::deltaTime;
    TriggerPlatformBelow();
    grounded = CheckGround();
    const float height = transform().position().y;
    if (!grounded) {
        // The first frame in the air restarts the peak at the current height, and later frames can
        // only raise it. A jump from 0 that peaks at 2.5 and ends at 0 is a drop of 2.5 and counts
        // as a landing; a step down of 0.1 stays under MIN_LANDING_DROP and is silent.
        highestInAir = wasGrounded ? height : std::max(highestInAir, height);
    }
    // Touching down from a fall (not standing, not the first frame, not
    // settling by a hair).
    if (grounded && !wasGrounded && velocity.y < 0.0f && highestInAir - height >= MIN_LANDING_DROP) {
        engine::SoundCue::Raise("land");
        if (onLanded) {
            onLanded();
        }
    }
    // Updated only after the peak and landing tests, which both need the value of the frame
    // before.
    wasGrounded = grounded;
    InputReader* reader = input.Get();
    if (!grounded) {
        // With the default gravity of -10 this is -20 units per second squared, or -0.4 for a
        // frame of 0.02 s. It applies only in the air; touching down does not reset the speed,
        // which stays until a jump overwrites it.
        velocity.y += 2.0f * gravity * deltaTime;
    } else if (reader != nullptr && reader->Jump() && deltaTime > 0.0f) {
        // While the game stands still (a panel over it) the press was the
        // panel's: it is dropped below, not kept for when play goes on.
        DoJump();
    }
    // From rest, the default gravity reaches the fall limit of -14 after 0.7 seconds.
    velocity.y = std::clamp(velocity.y, MIN_VERTICAL_SPEED, MAX_VERTICAL_SPEED);
    // A request made in the air is dropped, not kept for the landing.
    if (reader != nullptr) {
        reader->SetJump(false);
    }
    engine::CharacterMover* mover = characterController.Get();
    // HorizontalMove uses characterController without a check of its own and depends on this one.
    if (mover == nullptr || !mover->isActiveAndEnabled()) {
        return;
    }
    mover->Move(velocity * deltaTime);
    HorizontalMove(deltaTime);
}

// Casts from rayTransform along its forward direction, up to rayDistance and only against the
// platformTrigger layers, and hands the object it hits to the map controller. A miss makes no
// call, so the platform reported last is not withdrawn from here.
void PlayerController::TriggerPlatformBelow() {
    const engine::Transform* origin = rayTransform.Get();
    if (origin == nullptr || !MapController::HasInstance()) {
        return;
    }
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin->position(), origin->forward(), hit, rayDistance, platformTrigger,
                                 engine::QueryTriggerInteraction::Ignore)) {
        MapController::Instance().SetTriggerPlatform(&hit.collider->gameObject());
    }
}

// Grounded means that a small sphere at the check point overlaps at least one solid collider on
// the ground layers. Without a check point the character counts as being in the air.
bool PlayerController::CheckGround() {
    const engine::Transform* point = checkGroundPoint.Get();
    if (point == nullptr) {
        return false;
    }
    // cols is only a scratch buffer. Its ten places suffice even in a crowd, because just the
    // presence of a hit matters.
    const int found =
        engine::Physics::OverlapSphereNonAlloc(point->position(), checkGroundRadius, cols.data(),
                                               static_cast<int>(cols.size()), ground,
                                               engine::QueryTriggerInteraction::Ignore);
    return found > 0;
}

bool PlayerController::LevelOver() const {
    // Without a game controller the first half counts as false and the chapter map alone decides.
    return (GameController::HasInstance() && GameController::Instance().isEndGame) || LevelScreens::Current().MapShown();
}

void PlayerController::DoJump() {
    if (!LevelOver()) {
        // This is a launch speed and not a height: 10 against a pull of 20 rises for 0.5 seconds
        // and about 2.5 units. It replaces the old vertical speed, so a speed left from the last
        // fall does not weaken the jump. The caller has already tested the ground.
        velocity.y = jumpHeigh;
        engine::SoundCue::Raise("jump");
    }
}

void PlayerController::HorizontalMove(float deltaTime) {
    // The vertical move of this frame is already done, so the character still falls after the
    // level is over; only steering and turning stop.
    if (LevelOver()) {
        return;
    }
    const engine::Vector3 movement = input ? input->Movement() : engine::Vector3::zero();
    characterController->Move(movement * speed * deltaTime);
    PlayerActionControl* control = playerActionControl.Get();
    // Standing still must not reach the turning below: with zero movement the look direction would
    // be (0, 0, -1), and the character would swing away from the way it last faced.
    if (movement.SqrMagnitude() < STILL_SQR_MAGNITUDE) {
        if (control != nullptr) {
            control->SetMove(false);
        }
        return;
    }
    if (control != nullptr) {
        control->SetMove(true);
    }
    // Halfway between the running direction and the camera, so the face
    // stays in view.
    const engine::Quaternion facing =
        engine::Quaternion::LookRotation({movement.x, movement.y, movement.z - 1.0f}, engine::Vector3::up());
    engine::Transform& t = transform();
    // Covers a share of the remaining angle each frame, 0.3 of it at 0.02 s, so the turn slows as
    // it nears its goal. Movement of (1, 0, 0) gives a look direction of (1, 0, -1), which is 45
    // degrees off the running direction.
    t.SetRotation(engine::Quaternion::Slerp(t.rotation(), facing, deltaTime * TURN_RATE));
}

// ---- events ----

void PlayerController::Die() {
    gameObject().SetLayer(PhysicsLayers::PLAYER_DEAD);
    if (PlayerOutfit* outfit = playerOutfit.Get()) {
        outfit->SetDeadOutfit();
    }
    if (PlayerActionControl* control = playerActionControl.Get()) {
        control->SetDie();
    }
}

void PlayerController::EndGameHandle(const EndGameEvent& /*record*/) {
    Die();
}

void PlayerController::ReviveHandle(const ReviveEvent& /*record*/) {
    Die();
}

void PlayerController::WinGameHandle(const WinGameEvent& /*record*/) {
    // The same layer as after a death, but the outfit is left as it is.
    gameObject().SetLayer(PhysicsLayers::PLAYER_DEAD);
    if (PlayerActionControl* control = playerActionControl.Get()) {
        control->SetWin();
    }
    transform().SetRotation(engine::Quaternion::Euler(0.0f, WIN_YAW, 0.0f));
}

void PlayerController::RespawnHandle(const RespawnEvent& /*record*/) {
    Respawn();
}

// Undoes what death, a win and boarding did to the character and puts it at the start. The mover
// is off while the position is set directly and comes back on as the last step, so that Update
// resumes from the new place.
void PlayerController::Respawn() {
    engine::CharacterMover* mover = characterController.Get();
    if (mover != nullptr) {
        mover->SetEnabled(false);
    }
    // Switched off directly and not through HideShield, which would also spawn the breaking
    // effect.
    if (engine::SceneObject* bubble = shield.Get()) {
        bubble->SetActive(false);
    }
    // Only a pool still active is handed back; an inactive one has already been taken out of the
    // scene.
    if (engine::SceneObject* pool = bloodPool.Get(); pool != nullptr && pool->activeInHierarchy()) {
        ObjectPool::Current().DestroyGameEffect(GameEffectType::BloodPool, pool);
    }
    // Also a pool someone else took back: holding it would block the next one.
    bloodPool.Reset();
    gameObject().SetLayer(PhysicsLayers::DEFAULT);
    if (PlayerOutfit* outfit = playerOutfit.Get()) {
        outfit->SetAliveOutfit(GameManager::Instance().playerProfile->skinProfile.currentSkin);
    }
    if (PlayerActionControl* control = playerActionControl.Get()) {
        control->SetIdle();
    }
    if (engine::SceneObject* body = mesh.Get()) {
        // Board hides the mesh once the character is inside the UFO.
        body->SetActive(true);
    }
    engine::Transform& t = transform();
    // The room's start point, so that it can be placed out of the hazards'
    // lines of fire; the fixed position serves a scene without one.
    const engine::Transform* start =
        GameController::HasInstance() ? GameController::Instance().respawnPoint.Get() : nullptr;
    t.SetPosition(start != nullptr ? start->position() : RESPAWN_POSITION);
    t.Rotate({0.0f, 90.0f, 0.0f});
    // Put down at the start, not fallen there (from the UFO that took it
    // away last): a fall is measured from here, so settling onto the floor
    // is no landing to hear as the level begins.
    highestInAir = t.position().y;
    if (mover != nullptr) {
        mover->SetEnabled(true);
    }
}

// Starts the boarding. The mover goes off at once, so that neither gravity nor steering works
// against the tween that Board starts later. Respawn or EnableCC turns it on again.
void PlayerController::UfoHandle(const UfoEvent& record) {
    if (PlayerActionControl* control = playerActionControl.Get()) {
        control->SetFalling();
    }
    if (engine::CharacterMover* mover = characterController.Get()) {
        mover->SetEnabled(false);
    }
    StartRoutine(Board(record.ufoPos, engine::Ref<UFO>(record.ufo)));
}

// Both parameters are taken by value because the routine goes on after the event and its record
// may be gone. The UFO is held as a Ref and looked up again when the tween ends, 2.5 seconds after
// the event, in case it no longer exists.
engine::Routine PlayerController::Board(engine::Vector3 ufoPos, engine::Ref<UFO> ufo) {
    co_await engine::Wait::Seconds(BOARDING_DELAY);
    // The goal lies 1.5 units below the UFO's position: at a height of 6 the character is drawn up
    // to 4.5.
    const engine::Vector3 inside{ufoPos.x, ufoPos.y - 1.5f, ufoPos.z};
    engine::Tweens::Move(transform(), inside, BOARDING_SECONDS).OnComplete([this, ufo] {
        if (engine::SceneObject* body = mesh.Get()) {
            body->SetActive(false);
        }
        if (UFO* saucer = ufo.Get()) {
            saucer->FlyAway();
        }
    });
}

// Other booster slots are ignored here.
void PlayerController::UseBoosterHandle(const UseBoosterEvent& record) {
    if (record.idSlotBooster == UseBoosterEvent::SHIELD_SLOT) {
        ShowShield();
    }
}

// ---- shield, effects, skin ----

void PlayerController::ShowShield() {
    if (engine::SceneObject* bubble = shield.Get()) {
        bubble->SetActive(true);
    }
}

// The effect is spawned even when no shield was showing, so this is to be called only when a
// shield really breaks.
void PlayerController::HideShield() {
    if (engine::SceneObject* bubble = shield.Get()) {
        bubble->SetActive(false);
    }
    ObjectPool::Current().SpawnGameEffect(GameEffectType::Shield_Explosion,
                                          transform().position() + engine::Vector3(0.0f, 0.0f, -0.5f),
                                          engine::Quaternion::identity());
}

void PlayerController::SpawnSoulEffect() {
    // The pool may return nothing, and the effect is then skipped.
    if (engine::SceneObject* soul = ObjectPool::Current().SpawnGameEffect(GameEffectType::Soul)) {
        soul->transform().SetPosition(transform().position());
    }
}

void PlayerController::SpawnBloodEffect() {
    engine::Transform* anchor = bloodTrans.Get();
    // Allows one blood pool at a time. The reference set at the end blocks further calls until
    // Respawn clears it.
    if (bloodPool || anchor == nullptr) {
        return;
    }
    engine::SceneObject* pool = ObjectPool::Current().SpawnGameEffect(GameEffectType::BloodPool, anchor);
    if (pool == nullptr) {
        return;
    }
    // Set after spawning, with a fixed rotation, so that the pool does not take on the tilt of its
    // anchor.
    pool->transform().SetPositionAndRotation(anchor->position(), engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    bloodPool = pool;
}

void PlayerController::EnableCC() {
    if (engine::CharacterMover* mover = characterController.Get()) {
        mover->SetEnabled(true);
    }
}

void PlayerController::SetSkin() {
    if (PlayerOutfit* outfit = playerOutfit.Get()) {
        // Uses the skinType field, while Start and Respawn take the skin from the player's
        // profile.
        outfit->SetSkin(skinType);
    }
}
