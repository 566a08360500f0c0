// The planner asks a timeline built once per plan instead of the forecast;
// every answer must be the forecast's own, to the last bit, or the bot
// would play differently.

#include "bot/hazard_forecast.hpp"
#include "bot/hazard_timeline.hpp"

#include "hazard_box.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Hazard = HazardForecast::Hazard;

using bottest::HazardBox;

TEST(HazardTimelineTest, AnswersAsTheForecastDoesAtEveryMoment) {
    std::vector<Hazard> hazards;
    hazards.push_back(HazardBox({-3.0f, -3.0f}, {0.3f, 0.3f}, {4.0f, 0.0f})); // a shot along the floor
    Hazard bomb = HazardBox({4.0f, 2.0f}, {0.4f, 0.4f}, {5.0f, -3.0f});
    bomb.motion = HazardForecast::Motion::Bouncing;
    hazards.push_back(bomb);
    Hazard drop = HazardBox({1.0f, 3.0f}, {0.36f, 0.36f}, {0.0f, -7.0f});
    drop.appears = 0.4f;
    drop.stopY = -1.0f;
    hazards.push_back(drop);
    Hazard hop = HazardBox({0.0f, 0.0f}, {1.2f, 1.0f}, {0.0f, 0.0f});
    hop.vanishes = 0.7f;
    hazards.push_back(hop);
    Hazard boss = HazardBox({-1.0f, 1.0f}, {1.0f, 1.0f}, {3.0f, 1.0f});
    boss.movesFor = 0.4f;
    hazards.push_back(boss);

    std::vector<float> times;
    for (int k = 1; k <= 40; ++k) {
        times.push_back(static_cast<float>(k) * (1.0f / 30.0f));
    }
    // Moments are predicted when first asked for, so the order of asking
    // must not matter.
    struct Case {
        std::string what;
        float foresight;
        bool latestFirst;
    };
    const std::vector<Case> cases = {{"sees everything", 1e9f, false},
                                     {"sees only the first second", 1.0f, false},
                                     {"asked for the latest moment first", 1e9f, true},
                                     {"sees only the first second, latest first", 1.0f, true}};
    const float margins[] = {-0.2f, 0.0f, 0.18f};
    constexpr float NEAR = 0.35f;
    for (const Case& c : cases) {
        HazardForecast forecast;
        forecast.SetForesight(c.foresight);
        forecast.Assume(hazards);
        HazardTimeline timeline;
        timeline.Build(forecast, times.data(), static_cast<int>(times.size()));
        int hits = 0;
        int nears = 0;
        int clears = 0;
        for (size_t n = 0; n < times.size(); ++n) {
            const size_t slot = c.latestFirst ? times.size() - 1 - n : n;
            for (float x = -7.0f; x <= 7.0f; x += 0.25f) { // past the walls too
                for (float y = -3.5f; y <= 4.0f; y += 0.25f) {
                    for (float margin : margins) {
                        const float t = times[slot];
                        const bool hit = forecast.Hits({x, y}, t, margin);
                        const bool near = !hit && forecast.Hits({x, y}, t, margin + NEAR);
                        const int s = static_cast<int>(slot);
                        ASSERT_EQ(timeline.Hits(s, {x, y}, margin), hit)
                            << c.what << " t=" << t << " at " << x << "," << y << " margin " << margin;
                        const HazardTimeline::Contact contact = timeline.Test(s, {x, y}, margin, margin + NEAR);
                        const HazardTimeline::Contact expected = hit    ? HazardTimeline::Contact::Hit
                                                                 : near ? HazardTimeline::Contact::Near
                                                                        : HazardTimeline::Contact::Clear;
                        ASSERT_EQ(contact, expected)
                            << c.what << " t=" << t << " at " << x << "," << y << " margin " << margin;
                        hits += hit ? 1 : 0;
                        nears += near ? 1 : 0;
                        clears += !hit && !near ? 1 : 0;
                    }
                }
            }
        }
        // The sweep met every kind of answer, so the comparison meant something.
        EXPECT_GT(hits, 0) << c.what;
        EXPECT_GT(nears, 0) << c.what;
        EXPECT_GT(clears, 0) << c.what;
    }
    // Past its foresight the forecast sees nothing, and neither does the timeline.
    HazardForecast blind;
    blind.SetForesight(0.5f);
    blind.Assume(hazards);
    HazardTimeline timeline;
    timeline.Build(blind, times.data(), static_cast<int>(times.size()));
    EXPECT_TRUE(timeline.Hits(0, {-3.0f, -3.5f}, 0.0f)) << "the shot is on the character at once";
    EXPECT_FALSE(timeline.Hits(20, {0.0f, -0.5f}, 0.5f)) << "the hop's box is there, but past the foresight";
    // Built again on other hazards, it forgets the moments it predicted.
    ASSERT_TRUE(timeline.Hits(0, {0.0f, -0.5f}, 0.0f)) << "the hop is on the character at once";
    HazardForecast shotOnly;
    shotOnly.Assume({hazards[0]});
    timeline.Build(shotOnly, times.data(), static_cast<int>(times.size()));
    EXPECT_FALSE(timeline.Hits(0, {0.0f, -0.5f}, 0.0f)) << "the hop was seen in the timeline built before";
    EXPECT_TRUE(timeline.Hits(0, {-3.0f, -3.5f}, 0.0f));
}

} // namespace
