// A plan stands while the hazards go where the look it was made on said
// they would; any other hazard, timing or place must call for a new plan.
#include "bot/hazard_forecast.hpp"

#include "hazard_box.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Hazard = HazardForecast::Hazard;

using bottest::HazardBox;

// What the plan was made on: a shot, a bouncing bomb, a drop still to come
// and a boss whose seen motion is trusted a moment only.
std::vector<Hazard> Earlier() {
    std::vector<Hazard> hazards;
    hazards.push_back(HazardBox({-3.0f, -3.0f}, {0.3f, 0.3f}, {4.0f, 0.0f}));
    Hazard bomb = HazardBox({4.0f, 2.0f}, {0.4f, 0.4f}, {5.0f, -3.0f});
    bomb.motion = HazardForecast::Motion::Bouncing;
    hazards.push_back(bomb);
    Hazard drop = HazardBox({1.0f, 3.0f}, {0.36f, 0.36f}, {0.0f, -7.0f});
    drop.appears = 0.6f;
    drop.stopY = -1.0f;
    hazards.push_back(drop);
    Hazard boss = HazardBox({-1.0f, 1.0f}, {1.0f, 1.0f}, {3.0f, 1.0f});
    boss.movesFor = 0.4f;
    hazards.push_back(boss);
    return hazards;
}

// The same hazards seen `elapsed` seconds later, just where they were
// expected.
std::vector<Hazard> AsExpected(float elapsed) {
    std::vector<Hazard> now = Earlier();
    for (Hazard& h : now) {
        engine::Vector2 at;
        if (HazardForecast::Predict(h, elapsed, at)) {
            h.center = at;
        }
        h.appears = std::max(0.0f, h.appears - elapsed);
        h.movesFor -= elapsed;
    }
    return now;
}

TEST(HazardForecastTest, APlanStandsOnlyWhileTheHazardsGoWhereItExpected) {
    constexpr float ELAPSED = 0.1f;
    constexpr float TOLERANCE = 0.08f;
    struct Case {
        std::string what;
        std::function<void(std::vector<Hazard>&)> change;
        bool agrees;
    };
    const std::vector<Case> cases = {
        {"as expected", [](std::vector<Hazard>&) {}, true},
        {"a little off, within the tolerance", [](std::vector<Hazard>& h) { h[0].center.x += 0.04f; }, true},
        {"a shot further than expected", [](std::vector<Hazard>& h) { h[0].center.x += 0.3f; }, false},
        {"a shot that turned", [](std::vector<Hazard>& h) { h[0].velocity.x = -4.0f; }, false},
        {"a drop that comes sooner", [](std::vector<Hazard>& h) { h[2].appears = 0.2f; }, false},
        {"a boss that keeps on moving", [](std::vector<Hazard>& h) { h[3].movesFor = 1e9f; }, false},
        {"a hazard grown", [](std::vector<Hazard>& h) { h[0].half = {0.6f, 0.6f}; }, false},
        {"a new hazard",
         [](std::vector<Hazard>& h) { h.push_back(HazardBox({0.0f, 0.0f}, {0.3f, 0.3f}, {})); }, false},
        {"a hazard gone", [](std::vector<Hazard>& h) { h.pop_back(); }, false},
    };
    for (const Case& c : cases) {
        std::vector<Hazard> now = AsExpected(ELAPSED);
        c.change(now);
        HazardForecast forecast;
        forecast.Assume(now);
        EXPECT_EQ(forecast.Agrees(Earlier(), ELAPSED, TOLERANCE), c.agrees) << c.what;
    }
    // The same look agrees with itself, and no look agrees with a stale one
    // whose hazards have all moved on.
    HazardForecast same;
    same.Assume(Earlier());
    EXPECT_TRUE(same.Agrees(Earlier(), 0.0f, TOLERANCE));
    EXPECT_FALSE(same.Agrees(Earlier(), 0.5f, TOLERANCE));
}

} // namespace
