#pragma once

#include <cstddef>
#include <vector>

class Map;

// What the bot knows of the room's shape: the surfaces a character can
// stand on (the platforms in the room's order, the floor last) and, for a
// goal on one of them, how long it takes from any standing place to get
// there by walking, jumping up and dropping down. Read from the room's Map,
// as a player sees the platforms.
class RoomSurfaces final {
public:
    struct Surface {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        bool floor = false;
    };

    // The room's inner walls: where the character's centre can go.
    static constexpr float WALL_X = 5.6f;

    // Rebuilds the list from the room; false when there is no room.
    bool Read(const Map& room);
    const std::vector<Surface>& surfaces() const { return surfaces_; }
    bool empty() const { return surfaces_.empty(); }
    int floorIndex() const { return static_cast<int>(surfaces_.size()) - 1; }

    // The indices of every surface whose span may hold x: all those that
    // do, and a few neighbours (the caller still tests the span); highest
    // top first, in the room's order among equal tops, so a search for the
    // highest top under a point can stop at the first that qualifies.
    struct Candidates {
        const int* first;
        int count;
    };
    // (Inline: the planner asks it at every step it plays out.)
    Candidates SpanCandidates(float x) const {
        if (!(x >= -WALL_X && x <= WALL_X) || columnFirst_.empty()) {
            return {allSurfaces_.data(), static_cast<int>(allSurfaces_.size())};
        }
        constexpr float WIDTH = 2.0f * WALL_X / static_cast<float>(COLUMNS);
        int c = static_cast<int>((x + WALL_X) / WIDTH);
        c = c < 0 ? 0 : (c > COLUMNS - 1 ? COLUMNS - 1 : c);
        const int first = columnFirst_[static_cast<size_t>(c)];
        return {columnSurfaces_.data() + first, columnFirst_[static_cast<size_t>(c) + 1] - first};
    }

    // The surface under a point: the highest one whose top is at or below
    // `feetY` (within `below`) and whose span holds x; the floor otherwise.
    int SurfaceUnder(float x, float feetY, float below = 100.0f) const;
    // The highest top below `y` over x, counting every platform (a Skree
    // bird's drop splats on the first one it meets).
    float FirstTopBelow(float x, float y) const;

    // Sets the goal: standing at goalX on surface `goal`. Afterwards
    // SecondsToGoal answers for any standing place.
    void SetGoal(int goal, float goalX);
    void ClearGoal();
    bool hasGoal() const { return goal_ >= 0; }
    int goal() const { return goal_; }
    float SecondsToGoal(int surface, float x) const;

    // Where to leave `from` for `to` (the take-off point of a jump or the
    // edge to walk off), and how long the move itself takes; false when the
    // move is not possible in one jump or drop.
    bool Exit(int from, int to, float& exitX, float& seconds) const;

private:
    std::vector<Surface> surfaces_;
    void BuildColumns();
    bool Higher(int a, int b) const {
        return surfaces_[static_cast<size_t>(a)].top > surfaces_[static_cast<size_t>(b)].top;
    }
    void BuildExits();

    // Every move out of each surface the room allows, worked out once per
    // room: SecondsToGoal is asked many times a frame and the moves depend
    // on the surfaces alone, not on the goal.
    struct Move {
        int to;
        float exitX;
        float seconds;
    };
    std::vector<Move> moves_;
    std::vector<int> movesFirst_; // surface a: [movesFirst_[a], movesFirst_[a + 1])

    std::vector<float> cost_; // seconds from the middle of each surface
    int costsFrom_ = -1;      // the remembered goal whose costs stand instead of cost_, or -1
    // The room's width cut into columns, each listing the surfaces over it.
    static constexpr int COLUMNS = 48;
    std::vector<int> columnSurfaces_;
    std::vector<int> columnFirst_; // column c: [columnFirst_[c], columnFirst_[c + 1])
    std::vector<int> allSurfaces_; // for a point outside the walls
    // The costs of the last goals set, newest replacing oldest.
    struct Remembered {
        int goal = -1;
        float goalX = 0.0f;
        std::vector<float> cost;
    };
    static constexpr size_t REMEMBERED_GOALS = 16;
    std::vector<Remembered> remembered_;
    size_t nextRemembered_ = 0;
    int goal_ = -1;
    float goalX_ = 0.0f;
    float speed_ = 6.0f;
};
