#pragma once

#include "engine/math/vector2.hpp"

#include <vector>

class HazardForecast;

// The forecast's hazards predicted once at each of a fixed list of moments,
// so that the many move sequences the planner plays out against the same
// moments test boxes instead of predicting every hazard again. Its answers
// are exactly those of HazardForecast::Hits at the same moment.
class HazardTimeline final {
public:
    enum class Contact { Clear, Near, Hit };

    // Predicts every hazard of `forecast` at each of `times` (seconds from
    // now); moment i is then asked for by its index.
    void Build(const HazardForecast& forecast, const float* times, int count);

    // Whether feet at `feet` are inside a box grown by `margin` at moment
    // `slot` (Hit), else inside one grown by `nearMargin` (Near).
    Contact Test(int slot, engine::Vector2 feet, float margin, float nearMargin) const;
    // HazardForecast::Hits at moment `slot`.
    bool Hits(int slot, engine::Vector2 feet, float margin) const;

private:
    // A predicted box: its centre and its half extents with the body's
    // added, ready for a margin.
    struct Box {
        float x;
        float y;
        float reachX;
        float reachY;
    };
    std::vector<Box> boxes_;
    std::vector<int> first_; // boxes of moment i: [first_[i], first_[i + 1])
    // The reach of all the boxes of a moment together: feet well outside it
    // (by more than any rounding) meet none of them, and most feet a plan
    // tries are.
    struct Span {
        float minX;
        float maxX;
        float minY;
        float maxY;
    };
    std::vector<Span> spans_;
    bool Outside(int slot, engine::Vector2 feet, float margin) const;
};
