// The bird boss's flights ease out to a stop at their ends; the forecast
// must follow them there, not carry the bird on at the speed it has now
// (past the end of its sweep, out through the wall).
#include "bot_world.hpp"

#include "bot/hazard_forecast.hpp"
#include "bot/room_surfaces.hpp"

#include "gameplay/bird_boss.hpp"
#include "gameplay/map_controller.hpp"

#include "engine/engine.hpp"
#include "engine/transform.hpp"

#include <cmath>
#include <vector>

namespace bottest {
namespace {

class BirdBossForecastTest : public BotWorld {
protected:
    // The forecast's box of the bird itself: the one nearest its place that
    // is not the flight band across the room.
    static const HazardForecast::Hazard* BirdBox(const HazardForecast& forecast, engine::Vector2 bird) {
        const HazardForecast::Hazard* best = nullptr;
        float bestDistance = 1.0f;
        for (const HazardForecast::Hazard& h : forecast.hazards()) {
            const float d = std::hypot(h.center.x - bird.x, h.center.y - bird.y);
            if (h.half.x < 3.0f && d < bestDistance) {
                best = &h;
                bestDistance = d;
            }
        }
        return best;
    }
};

TEST_F(BirdBossForecastTest, AFlyingBirdIsForecastWhereItWillBe) {
    BuildWithCharacter({4.5f, -3.5f, 0.0f});
    GiveHearts();
    Play(2, 1);
    const auto birdCame = [] { return engine::FindObjectOfType<BirdBoss>() != nullptr; };
    ASSERT_TRUE(RunUntil(birdCame, 10.0f)) << "no bird boss came";
    const Map* map = MapController::Instance().map.Get();
    ASSERT_NE(map, nullptr);
    RoomSurfaces surfaces;
    ASSERT_TRUE(surfaces.Read(*map));
    HazardForecast forecast;

    // Where the forecast put the bird's box this far ahead, frame by frame,
    // against where its box was when that moment came. Only moments within
    // the same flight count: at the end of one the next may set off any way.
    // (How fast a bird slows shows from its second frame on the way.)
    constexpr int AHEAD_FRAMES = 30;
    constexpr int FRAMES = 60 * 16;
    std::vector<engine::Vector2> seen;
    std::vector<engine::Vector2> forecastAt;
    std::vector<bool> forecastMade;
    for (int frame = 0; frame < FRAMES; ++frame) {
        GiveHearts();
        Frames(1);
        const BirdBoss* bird = engine::FindObjectOfType<BirdBoss>();
        ASSERT_NE(bird, nullptr);
        forecast.Observe(surfaces, map, 1.0f / 60.0f);
        const engine::Vector3 p = bird->transform().position();
        const HazardForecast::Hazard* box = BirdBox(forecast, {p.x, p.y});
        ASSERT_NE(box, nullptr) << "the forecast lost the bird";
        seen.push_back(box->center);
        engine::Vector2 at;
        forecastMade.push_back(HazardForecast::Predict(*box, AHEAD_FRAMES / 60.0f, at));
        forecastAt.push_back(at);
    }
    const auto step = [&](int frame) { return seen[static_cast<size_t>(frame)] - seen[static_cast<size_t>(frame) - 1]; };
    int checked = 0;
    float worst = 0.0f;
    for (int frame = 2; frame + AHEAD_FRAMES < FRAMES; ++frame) {
        const engine::Vector2 way = step(frame);
        bool oneFlight = forecastMade[static_cast<size_t>(frame)] && std::hypot(way.x, way.y) > 1.0f / 60.0f;
        for (int k = frame - 1; k <= frame + AHEAD_FRAMES && oneFlight; ++k) {
            const engine::Vector2 s = step(k);
            oneFlight = s.x * way.x + s.y * way.y > 0.0f;
        }
        if (!oneFlight) {
            continue;
        }
        const engine::Vector2 d =
            seen[static_cast<size_t>(frame + AHEAD_FRAMES)] - forecastAt[static_cast<size_t>(frame)];
        worst = std::max(worst, std::hypot(d.x, d.y));
        ++checked;
    }
    // A rise, a sweep and a way back down at the least.
    EXPECT_GT(checked, 60) << "the bird was seen in too few flights";
    EXPECT_LT(worst, 0.1f) << "the forecast of the bird strayed from where it flew";
}

} // namespace
} // namespace bottest
