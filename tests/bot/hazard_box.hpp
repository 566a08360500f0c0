#pragma once

// Hazards as the forecast sees them, built by hand for the bot's tests.
#include "bot/hazard_forecast.hpp"

namespace bottest {

// A box of half extents `half` around `center`, moving at `velocity`.
inline HazardForecast::Hazard HazardBox(engine::Vector2 center, engine::Vector2 half, engine::Vector2 velocity) {
    HazardForecast::Hazard h;
    h.center = center;
    h.half = half;
    h.velocity = velocity;
    return h;
}

} // namespace bottest
