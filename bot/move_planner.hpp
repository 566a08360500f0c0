#pragma once

#include "bot/hazard_timeline.hpp"

#include "engine/math/vector2.hpp"

class HazardForecast;
class RoomSurfaces;

// Chooses the character's next move the way a careful player thinks a
// second ahead: it tries each short sequence of moves (left, right or
// none, with or without a jump, then a second move), plays each out with
// the character's own movement rules (speed, jump speed, gravity, the one
// solid platform under it, the floor and walls) against the forecast of
// the hazards, and keeps the one that stays clear and gets nearest to the
// goal.
class MovePlanner final {
public:
    // The character's movement parameters, read from its controller.
    struct Body {
        float speed = 6.0f;
        float jumpSpeed = 12.0f;
        float gravity = -9.0f; // the vertical speed changes by twice this per second
    };

    struct State {
        float x = 0.0f;
        float y = 0.0f; // feet
        float vy = 0.0f;
        int solid = -1; // the platform that is solid under the character, -1 for none
        bool grounded = false;
    };

    struct Choice {
        int direction = 0; // -1 left, 0 none, +1 right
        bool jump = false;
        bool safe = true;  // no hazard met within the horizon
        bool close = false; // it passes near a hazard (or through one)
        float cost = 0.0f;
        // The move after the first (from FIRST_STEPS steps on), and whether
        // it jumps as soon as the character stands.
        int then = 0;
        bool thenJump = false;
    };

    // A point to pass through (a diamond), or none.
    struct Target {
        bool present = false;
        engine::Vector2 position;
        float radius = 0.45f;
    };

    static constexpr float STEP = 1.0f / 30.0f;
    static constexpr int STEPS = 36;       // the horizon: 1.2 s
    static constexpr int FIRST_STEPS = 6;  // the first move lasts 0.2 s

    void SetBody(const Body& body) { body_ = body; }
    const Body& body() const { return body_; }

    Choice Plan(const State& now, const RoomSurfaces& room, const HazardForecast& forecast, const Target& target,
                float margin, int heldDirection) const;

    // One step of the character's movement, as the game moves it.
    void Step(State& s, int direction, bool jump, float dt, const RoomSurfaces& room) const;

private:
    // The first move played out: every sequence that starts with it shares
    // these steps, so they are played once for all of them.
    struct Opening {
        State s;
        float cost = 0.0f;
        bool hit = false;
        bool close = false;
        bool reached = false; // the target was passed through, at `reachedCost`
        float reachedCost = 0.0f;
    };
    void PlayOpening(const State& now, int first, bool firstJump, const RoomSurfaces& room, const Target& target,
                     float margin, Opening& out) const;
    // A second move played without a jump, as far as the character first
    // stands (where the same move with a jump would press it), and how it
    // ended.
    struct Prefix {
        bool grounds = false; // it stood at step k, in state s, with the sums so far
        int k = 0;
        State s;
        float cost = 0.0f;
        bool hit = false;
        bool close = false;
        bool done = false; // played out, to `result`
        float result = 0.0f;
        bool safe = true;
        bool closeAfter = false;
    };
    // `record` gets the prefix of a sequence without a second jump; one
    // with it starts from `resume`, that prefix, when it is given.
    float Evaluate(const Opening& opening, int second, bool secondJump, const RoomSurfaces& room,
                   const Target& target, float margin, float jumpCost, float turnCost, float beat,
                   bool tieWins, Prefix* record, const Prefix* resume, bool& safe, bool& close) const;
    // The cost of meeting the hazards at step k; whether it was a hit, and
    // whether it came near one.
    float Contact(int k, const State& s, float margin, bool& hit, bool& close) const;
    // Whether feet after step k are inside the target.
    static bool Reaches(const State& s, const Target& target);
    static bool Same(const State& a, const State& b);

    Body body_;
    // The hazards at every moment a plan looks at, predicted once per plan.
    mutable HazardTimeline timeline_;
    // What the last plan picked: played first by the next, to set a low
    // cost for the others to beat early (the pick itself does not depend
    // on the order the sequences are played in).
    struct Pick {
        bool made = false;
        int direction = 0;
        bool jump = false;
        int then = 0;
        bool thenJump = false;
    };
    mutable Pick lastPick_;
};
