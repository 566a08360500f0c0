#include "bot/bot_pilot.hpp"

#include "gameplay/diamond.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/player_controller.hpp"

#include "engine/engine.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/transform.hpp"

#include <cmath>
#include <vector>

namespace {
constexpr const char* LEFT = "<Keyboard>/a";
constexpr const char* RIGHT = "<Keyboard>/d";
constexpr const char* JUMP = "<Keyboard>/space";
// Close enough horizontally to stop, and to jump up under a diamond.
constexpr float ARRIVE_X = 0.3f;
constexpr float JUMP_REACH_X = 1.2f;
// Height differences that count as "above" or "below" the character.
constexpr float LEVEL_Y = 0.7f;
constexpr int JUMP_COOLDOWN_FRAMES = 20;
} // namespace

void BotPilot::Steer(int direction) {
    if (direction == heldDirection_) {
        return;
    }
    if (heldDirection_ < 0) {
        engine::InputDevices::Release(LEFT);
    } else if (heldDirection_ > 0) {
        engine::InputDevices::Release(RIGHT);
    }
    if (direction < 0) {
        engine::InputDevices::Press(LEFT);
    } else if (direction > 0) {
        engine::InputDevices::Press(RIGHT);
    }
    heldDirection_ = direction;
}

void BotPilot::ReleaseAll() {
    Steer(0);
    if (jumpHeld_) {
        engine::InputDevices::Release(JUMP);
        jumpHeld_ = false;
    }
}

void BotPilot::OnDisable() { ReleaseAll(); }

void BotPilot::Update() {
    ++framesSinceJump_;
    if (jumpHeld_) {
        // A jump is a press; let go on the next frame so the next one counts.
        engine::InputDevices::Release(JUMP);
        jumpHeld_ = false;
    }
    if (!GameController::HasInstance() || GameController::Instance().isEndGame) {
        Steer(0);
        return;
    }
    engine::Transform* player = GameController::Instance().GetPlayerTransform();
    if (!player) {
        Steer(0);
        return;
    }
    const engine::Vector3 p = player->position();
    std::vector<Diamond*> diamonds;
    engine::FindObjectsOfType<Diamond>(diamonds);
    const Diamond* best = nullptr;
    float bestCost = 1e9f;
    for (const Diamond* d : diamonds) {
        engine::Vector3 t = d->transform().position();
        // Climbing costs more than walking.
        float cost = std::fabs(t.x - p.x) + 2.0f * std::fabs(t.y - p.y);
        if (cost < bestCost) {
            bestCost = cost;
            best = d;
        }
    }
    if (!best) {
        Steer(0);
        return;
    }
    const engine::Vector3 t = best->transform().position();
    const float dx = t.x - p.x;
    const float dy = t.y - p.y;
    bool grounded = false;
    if (auto* pc = player->GetComponent<PlayerController>()) {
        if (engine::CharacterMover* mover = pc->characterController.Get()) {
            grounded = mover->isGrounded();
        }
    }

    if (dy < -LEVEL_Y && std::fabs(dx) < ARRIVE_X * 4.0f) {
        // Right above it: walk off the platform, outwards, until falling.
        if (dropDirection_ == 0) {
            dropDirection_ = p.x >= 0.0f ? 1 : -1;
        }
        Steer(grounded ? dropDirection_ : 0);
        return;
    }
    dropDirection_ = 0;
    Steer(std::fabs(dx) > ARRIVE_X ? (dx > 0 ? 1 : -1) : 0);
    if (dy > LEVEL_Y * 0.5f && std::fabs(dx) < JUMP_REACH_X && grounded && framesSinceJump_ > JUMP_COOLDOWN_FRAMES) {
        engine::InputDevices::Press(JUMP);
        jumpHeld_ = true;
        framesSinceJump_ = 0;
    }
}
