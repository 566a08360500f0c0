#pragma once

#include "bot/hazard_forecast.hpp"

#include "engine/math/vector2.hpp"

#include <cstddef>
#include <vector>

// The forecast's hazards predicted once at each of a fixed list of moments,
// so that the many move sequences the planner plays out against the same
// moments test boxes instead of predicting every hazard again. Its answers
// are exactly those of HazardForecast::Hits at the same moment.
class HazardTimeline final {
public:
    enum class Contact { Clear, Near, Hit };

    // Takes the hazards of `forecast` and the moments `times` (seconds from
    // now); moment i is then asked for by its index. Each moment is
    // predicted when it is first asked for: most plans end most of their
    // sequences early, and a grounded ending never asks for the landing's.
    void Build(const HazardForecast& forecast, const float* times, int count);

    // Whether feet at `feet` are inside a box grown by `margin` at moment
    // `slot` (Hit), else inside one grown by `nearMargin` (Near).
    Contact Test(int slot, engine::Vector2 feet, float margin, float nearMargin);
    // HazardForecast::Hits at moment `slot`.
    bool Hits(int slot, engine::Vector2 feet, float margin);

private:
    // A predicted box: its centre and its half extents with the body's
    // added, ready for a margin.
    struct Box {
        float x;
        float y;
        float reachX;
        float reachY;
    };
    // The reach of all the boxes of a moment together: feet well outside it
    // (by more than any rounding) meet none of them, and most feet a plan
    // tries are.
    struct Span {
        float minX;
        float maxX;
        float minY;
        float maxY;
    };
    // Fills in the boxes of moment `slot` (on its first use).
    void Predict(size_t slot);
    static bool Outside(const Span& s, engine::Vector2 feet, float margin);

    std::vector<HazardForecast::Hazard> hazards_;
    std::vector<float> times_;
    float foresight_ = 1e9f;
    std::vector<Box> boxes_;  // moment i: hazards_.size() places from i * hazards_.size()
    std::vector<int> counts_; // boxes of each moment, -1 until predicted
    std::vector<Span> spans_;
};
