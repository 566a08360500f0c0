#include "bot/bot_pilot.hpp"

#include "bot/bot_census.hpp"

#include "gameplay/boss_gorlo.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/physics_layers.hpp"
#include "gameplay/player_controller.hpp"

#include "engine/engine.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace {
constexpr const char* LEFT = "<Keyboard>/a";
constexpr const char* RIGHT = "<Keyboard>/d";
constexpr const char* JUMP = "<Keyboard>/space";
// Room kept from a hazard's box; a weaker player cuts it finer.
constexpr float MARGIN = 0.18f;
// Another diamond must be this much sooner to be worth a change of mind.
constexpr float SWITCH_SECONDS = 0.4f;
// A diamond with danger on it costs this much more.
constexpr float DANGER_SECONDS = 1.5f;
// The moves and the landing after them, as far as the planner looks.
constexpr float FULL_FORESIGHT = 3.0f;
// How far a hazard may stray from where the plan expected it, in units
// (a little more per second ahead), before the plan is made again.
constexpr float PLAN_TOLERANCE = 0.08f;
// How far the character may stray from where the plan's model put it.
constexpr float PLAN_TOLERANCE_MOVED = 0.25f;
// An attention lapse lasts this many frames.
constexpr int LAPSE_MIN_FRAMES = 15;
constexpr int LAPSE_MAX_FRAMES = 40;
} // namespace

void BotPilot::SetSkill(float skill) {
    skill_ = std::clamp(skill, 0.0f, 1.0f);
    const float delay = (1.0f - skill_) * MAX_DELAY_SECONDS;
    forecast_.SetDelayFrames(static_cast<int>(std::lround(delay * 60.0f)));
    // At full skill it looks as far as the planner plays its moves out.
    forecast_.SetForesight(skill_ >= 1.0f ? 1e9f
                                          : MIN_FORESIGHT_SECONDS + skill_ * (FULL_FORESIGHT - MIN_FORESIGHT_SECONDS));
}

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

void BotPilot::OnDisable() {
    ReleaseAll();
    planned_ = false;
}

bool BotPilot::ReadRoom() {
    const Map* map = nullptr;
    if (MapController::HasInstance()) {
        map = MapController::Instance().map.Get();
    }
    if (map == nullptr) {
        map = engine::FindObjectOfType<Map>();
    }
    if (map == nullptr) {
        roomRead_ = nullptr;
        return false;
    }
    // A new game scene brings a new room.
    if (map != roomRead_ || map->GetInstanceID() != roomId_ || room_.empty()) {
        if (!room_.Read(*map)) {
            return false;
        }
        roomRead_ = map;
        roomId_ = map->GetInstanceID();
        forecast_.Clear();
        targetId_ = 0;
        planned_ = false;
    }
    return true;
}

MovePlanner::Target BotPilot::ChooseDiamond(int surface, float x) {
    MovePlanner::Target target;
    const std::vector<Diamond*>& diamonds = BotCensus::Shared().diamonds();
    const Diamond* best = nullptr;
    float bestCost = 1e30f;
    float keptCost = 1e30f;
    const auto& surfaces = room_.surfaces();
    for (const Diamond* d : diamonds) {
        const engine::Vector3 p = d->transform().position();
        int on = d->platformId;
        if (on < 0 || on >= static_cast<int>(surfaces.size()) || surfaces[static_cast<size_t>(on)].floor) {
            on = room_.SurfaceUnder(p.x, p.y);
        }
        room_.SetGoal(on, p.x);
        float cost = room_.SecondsToGoal(surface, x);
        const float standY = surfaces[static_cast<size_t>(on)].top;
        if (forecast_.Hits({p.x, standY}, 0.3f, 0.2f) || forecast_.Hits({p.x, standY}, 1.0f, 0.2f)) {
            cost += DANGER_SECONDS;
        }
        if (d->GetInstanceID() == targetId_) {
            keptCost = cost;
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = d;
        }
    }
    if (best == nullptr) {
        room_.ClearGoal();
        targetId_ = 0;
        return target;
    }
    // Stay with the diamond being fetched unless another is clearly sooner.
    if (keptCost < 1e29f && keptCost <= bestCost + SWITCH_SECONDS) {
        for (const Diamond* d : diamonds) {
            if (d->GetInstanceID() == targetId_) {
                best = d;
            }
        }
    } else {
        targetId_ = best->GetInstanceID();
        // A weaker player misjudges where to stand for each new target.
        std::uniform_real_distribution<float> error(-1.0f, 1.0f);
        aimOffset_ = error(random_) * (1.0f - skill_) * MAX_AIM_ERROR;
    }
    const engine::Vector3 p = best->transform().position();
    int on = best->platformId;
    if (on < 0 || on >= static_cast<int>(surfaces.size()) || surfaces[static_cast<size_t>(on)].floor) {
        on = room_.SurfaceUnder(p.x, p.y);
    }
    const RoomSurfaces::Surface& s = surfaces[static_cast<size_t>(on)];
    const float aimX = std::clamp(p.x + aimOffset_, std::max(s.left, -RoomSurfaces::WALL_X),
                                  std::min(s.right, RoomSurfaces::WALL_X));
    room_.SetGoal(on, aimX);
    target.present = true;
    target.position = {p.x + aimOffset_, p.y};
    return target;
}

bool BotPilot::Standing(const MovePlanner::State& now) {
    // The controller also reports ground for a frame or two as a jump
    // leaves it, and as the character passes up through a platform.
    return now.grounded && now.vy <= 0.0f;
}

bool BotPilot::PlanStands(const MovePlanner::State& now, const MovePlanner::Target& target) {
    // A Gorlo boss hops between its platforms and fires its fan from
    // wherever it stands, at moments no forecast of its motion sees coming:
    // in its room every frame gets a fresh plan. The other bosses keep to
    // their rooms' points on timelines the forecast follows; a change in
    // them shows as the forecast disagreeing with the plan's.
    for (const Boss* boss : BotCensus::Shared().bosses()) {
        if (typeid(*boss) == typeid(BossGorlo)) {
            return false;
        }
    }
    const int frames = plan_.close ? CLOSE_REPLAN_FRAMES : REPLAN_FRAMES;
    if (!planned_ || planFrames_ >= frames) {
        return false;
    }
    if (Standing(now) != planStanding_) {
        // Leaving the ground on the plan's own jump is what the plan was
        // made for (the plan made next would see nothing new); a landing,
        // or leaving the ground otherwise, is news.
        if (planStanding_ && planJumped_) {
            planStanding_ = false;
        } else {
            return false;
        }
    }
    if (std::fabs(now.x - planModel_.x) > PLAN_TOLERANCE_MOVED ||
        std::fabs(now.y - planModel_.y) > PLAN_TOLERANCE_MOVED) {
        return false;
    }
    if (target.present != planTarget_.present ||
        (target.present && (target.position.x != planTarget_.position.x ||
                            target.position.y != planTarget_.position.y))) {
        return false;
    }
    return forecast_.Agrees(planHazards_, planSeconds_, PLAN_TOLERANCE);
}

void BotPilot::Update() {
    // What the keys did over the frame just played, for the plan's model.
    const int steered = heldDirection_;
    const bool jumped = jumpHeld_;
    if (jumpHeld_) {
        // A jump is a press; let go on the next frame so the next one counts.
        engine::InputDevices::Release(JUMP);
        jumpHeld_ = false;
    }
    if (!GameController::HasInstance() || GameController::Instance().isEndGame || engine::Time::timeScale <= 0.0f) {
        Steer(0);
        planned_ = false;
        return;
    }
    engine::Transform* player = GameController::Instance().GetPlayerTransform();
    // The character's controller is looked up again only when the
    // character is another one (a lookup walks its components).
    PlayerController* character = nullptr;
    if (player != nullptr) {
        if (playerSeen_.Get() == player) {
            character = character_.Get();
        }
        if (character == nullptr) {
            character = player->GetComponent<PlayerController>();
            playerSeen_ = player;
            character_ = character;
        }
    }
    if (character == nullptr || !ReadRoom()) {
        Steer(0);
        planned_ = false;
        return;
    }
    forecast_.Observe(room_, roomRead_, engine::Time::deltaTime);

    MovePlanner::Body body;
    body.speed = character->speed;
    body.jumpSpeed = character->jumpHeigh;
    body.gravity = character->gravity;
    planner_.SetBody(body);

    const engine::Vector3 p = player->position();
    MovePlanner::State now;
    now.x = p.x;
    now.y = p.y;
    now.vy = character->velocity.y;
    now.grounded = character->IsGrounded();
    const std::vector<RoomSurfaces::Surface>& surfaces = room_.surfaces();
    for (size_t i = 0; i + 1 < roomRead_->platforms.size() && i < surfaces.size(); ++i) {
        const engine::Transform* platform = roomRead_->platforms[i].Get();
        if (platform != nullptr && platform->gameObject().layer() == PhysicsLayers::PLATFORM) {
            now.solid = static_cast<int>(i);
        }
    }
    int surface = room_.SurfaceUnder(p.x, p.y, now.grounded ? 0.1f : 100.0f);
    if (now.grounded && surface != now.solid) {
        surface = room_.floorIndex();
        if (now.solid >= 0 && std::fabs(surfaces[static_cast<size_t>(now.solid)].top - p.y) < 0.1f) {
            surface = now.solid;
        }
    }

    const MovePlanner::Target target = ChooseDiamond(surface, p.x);
    ++planFrames_;
    planSeconds_ += engine::Time::deltaTime;
    if (planned_) {
        // Where the plan's own movement model says the keys have taken the
        // character: the real one may stop against a platform's side or
        // land where the model does not.
        planner_.Step(planModel_, steered, jumped, engine::Time::deltaTime, room_);
    }
    // A weaker player now and then stops paying attention for a moment and
    // keeps doing what it was doing.
    if (lapseFrames_ > 0) {
        --lapseFrames_;
        return;
    }
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    if (chance(random_) < (1.0f - skill_) * MAX_LAPSES_PER_SECOND * engine::Time::deltaTime) {
        std::uniform_int_distribution<int> length(LAPSE_MIN_FRAMES, LAPSE_MAX_FRAMES);
        lapseFrames_ = length(random_);
        return;
    }
    // It also cuts its distance from hazards finer, down to misjudging
    // their size.
    const float margin = MARGIN * skill_ - MAX_MISJUDGED_SIZE * (1.0f - skill_);
    if (PlanStands(now, target)) {
        // Keep to the plan: its first move (whose jump, if any, was pressed
        // when it was made), then its second, jumping when it stands.
        // (half a frame early, so that float sums of frame times cannot
        // hold the first move a frame too long)
        if (planSeconds_ + 0.5f * engine::Time::deltaTime <
            static_cast<float>(MovePlanner::FIRST_STEPS) * MovePlanner::STEP) {
            Steer(plan_.direction);
            return;
        }
        Steer(plan_.then);
        if (plan_.thenJump && !planJumpDone_ && now.grounded) {
            engine::InputDevices::Press(JUMP);
            jumpHeld_ = true;
            planJumpDone_ = true;
            planJumped_ = true;
        }
        return;
    }
    const MovePlanner::Choice choice = planner_.Plan(now, room_, forecast_, target, margin, heldDirection_);
    ++plans_;
    planned_ = true;
    plan_ = choice;
    planFrames_ = 0;
    planSeconds_ = 0.0f;
    planStanding_ = Standing(now);
    planJumped_ = choice.jump && now.grounded;
    planModel_ = now;
    planJumpDone_ = false;
    planTarget_ = target;
    planHazards_ = forecast_.hazards();
    Steer(choice.direction);
    if (choice.jump && now.grounded) {
        engine::InputDevices::Press(JUMP);
        jumpHeld_ = true;
    }
}
