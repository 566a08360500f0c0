#pragma once

#include "bot/hazard_forecast.hpp"
#include "bot/move_planner.hpp"
#include "bot/room_surfaces.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <cstdint>
#include <random>
#include <vector>

class Diamond;
class Map;
class PlayerController;

namespace engine {
class Transform;
} // namespace engine

// The built-in player in the level (`--bot`): it looks at the room, the
// diamonds and every hazard and warning mark, forecasts where the danger
// will be a moment ahead, and steers the character clear of it toward the
// diamond it can reach soonest (on a boss level each diamond is a shot at
// the boss). It acts only through the input devices a person uses: the
// keys a, d and space. Its input can be recorded with --record and
// replayed with --input.
class BotPilot final : public engine::Behaviour {
public:
    // 1 plays as well as the bot can; lower values see the scene later and
    // misjudge where to stand and jump, as a weaker player does.
    void SetSkill(float skill);
    float skill() const { return skill_; }

    // At skill 0: the longest reaction delay, aim error, the shortest look
    // ahead, how much smaller hazards seem than they are, and how often
    // (per second) attention lapses for a moment.
    static constexpr float MAX_DELAY_SECONDS = 0.5f;
    static constexpr float MAX_AIM_ERROR = 1.0f;
    static constexpr float MIN_FORESIGHT_SECONDS = 0.45f;
    static constexpr float MAX_MISJUDGED_SIZE = 0.2f;
    static constexpr float MAX_LAPSES_PER_SECOND = 1.2f;
    // A plan is followed for this long at most before the next is made (its
    // first move, then its second), and for the shorter time when it passes
    // close to a hazard; a new one is made sooner when the character lands,
    // leaves the ground other than on the plan's own jump or strays from
    // where the plan's model put it, the target changes or the hazards stop
    // going where the plan expected them. With a Gorlo boss in the room it
    // plans every frame.
    static constexpr int REPLAN_FRAMES = 36;
    static constexpr int CLOSE_REPLAN_FRAMES = 4;

    // Plans made so far (tests, benchmarks).
    uint64_t plans() const { return plans_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Steer(int direction); // -1 left, 0 none, +1 right
    void ReleaseAll();
    bool ReadRoom();
    // Picks the diamond to go for and sets it as the goal; the target
    // the planner may pass through.
    MovePlanner::Target ChooseDiamond(int surface, float x);
    // Whether the plan being followed was made on what the bot sees now.
    bool PlanStands(const MovePlanner::State& now, const MovePlanner::Target& target);
    // Whether the character stands on something, for telling a landing or
    // a fall from the plan's own jumps.
    static bool Standing(const MovePlanner::State& now);

    RoomSurfaces room_;
    HazardForecast forecast_;
    MovePlanner planner_;
    const Map* roomRead_ = nullptr;
    engine::Ref<engine::Transform> playerSeen_;
    engine::Ref<PlayerController> character_;
    int32_t roomId_ = 0;
    int32_t targetId_ = 0;
    float aimOffset_ = 0.0f;
    float skill_ = 1.0f;
    int lapseFrames_ = 0; // frames left in which the bot keeps its keys without looking
    std::mt19937 random_{20241225u};
    int heldDirection_ = 0;
    bool jumpHeld_ = false;

    // The plan being followed and what it was made on.
    bool planned_ = false;
    MovePlanner::Choice plan_;
    int planFrames_ = 0;
    float planSeconds_ = 0.0f;
    bool planStanding_ = false;
    bool planJumped_ = false; // the plan pressed its jump while standing
    MovePlanner::State planModel_; // the plan's model of the character, frame by frame
    bool planJumpDone_ = false; // the second move's jump was pressed
    MovePlanner::Target planTarget_;
    std::vector<HazardForecast::Hazard> planHazards_;
    uint64_t plans_ = 0;
};
