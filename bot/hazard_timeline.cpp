/*
 * Turns moving hazards into fixed boxes for each moment, worked out on demand. Build must come
 * first: it copies the hazards and moments and marks every moment as unpredicted. Test and Hits
 * then share one lazy step, where a negative count makes Predict fill that moment's run of boxes
 * and the span around them. Both try the span first and walk the boxes only when the feet might
 * meet one.
 */
#include "bot/hazard_timeline.hpp"

#include <algorithm>
#include <cmath>

namespace {
// Far more than the rounding of sums of a few room-sized values.
constexpr float SLACK = 1e-3f;
} // namespace

void HazardTimeline::Build(const HazardForecast& forecast, const float* times, int count) {
    hazards_ = forecast.hazards();
    times_.assign(times, times + count);
    foresight_ = forecast.foresight();
    const size_t n = static_cast<size_t>(count);
    // Room for every hazard at every moment; only the moments asked for
    // are filled.
    if (boxes_.size() < n * hazards_.size()) {
        boxes_.resize(n * hazards_.size());
    }
    // Boxes and spans of the last build stay in the buffers, laid out for another number of
    // hazards; this reset keeps them from being read.
    counts_.assign(n, -1);
    if (spans_.size() < n) {
        spans_.resize(n);
    }
}

void HazardTimeline::Predict(size_t slot) {
    Box* out = boxes_.data() + slot * hazards_.size();
    // Starts inside out, so a moment without boxes puts ordinary feet outside it and the queries
    // end at once.
    Span span{1e30f, -1e30f, 1e30f, -1e30f};
    int count = 0;
    const float t = times_[slot];
    if (t <= foresight_) {
        for (const HazardForecast::Hazard& h : hazards_) {
            engine::Vector2 c;
            if (!HazardForecast::Predict(h, t, c)) {
                continue;
            }
            // The sums in the order Hits adds them, so the answers match to
            // the last bit.
            Box& b = out[count++];
            // A hazard with half extents 0.5 by 0.5 gets reaches of 0.9 and 1.1, so the body can
            // then be tested as a single point, its centre.
            b = {c.x, c.y, h.half.x + HazardForecast::BODY_HALF_WIDTH, h.half.y + 0.5f * HazardForecast::BODY_HEIGHT};
            span.minX = std::min(span.minX, b.x - b.reachX);
            span.maxX = std::max(span.maxX, b.x + b.reachX);
            span.minY = std::min(span.minY, b.y - b.reachY);
            span.maxY = std::max(span.maxY, b.y + b.reachY);
        }
    }
    // Zero still counts as predicted, so an empty moment or one past the foresight is not worked
    // out again.
    counts_[slot] = count;
    spans_[slot] = span;
}

bool HazardTimeline::Outside(const Span& s, engine::Vector2 feet, float margin) {
    const float bodyCenterY = feet.y + 0.5f * HazardForecast::BODY_HEIGHT;
    const float room = margin + SLACK;
    return feet.x < s.minX - room || feet.x > s.maxX + room || bodyCenterY < s.minY - room ||
           bodyCenterY > s.maxY + room;
}

HazardTimeline::Contact HazardTimeline::Test(int slot, engine::Vector2 feet, float margin, float nearMargin) {
    const size_t at = static_cast<size_t>(slot);
    if (counts_[at] < 0) {
        Predict(at);
    }
    // The wider margin is needed here, or feet that are merely Near would be dismissed as Clear.
    if (Outside(spans_[at], feet, std::max(margin, nearMargin))) {
        return Contact::Clear;
    }
    const float bodyCenterY = feet.y + 0.5f * HazardForecast::BODY_HEIGHT;
    Contact found = Contact::Clear;
    const Box* boxes = boxes_.data() + at * hazards_.size();
    const int count = counts_[at];
    // Most boxes are not even near: that is asked first, with the wider of
    // the two margins.
    const float wide = std::max(margin, nearMargin);
    for (int i = 0; i < count; ++i) {
        const Box& b = boxes[i];
        const float dx = std::fabs(b.x - feet.x);
        if (!(dx < b.reachX + wide)) {
            continue;
        }
        const float dy = std::fabs(b.y - bodyCenterY);
        if (dx < b.reachX + margin && dy < b.reachY + margin) {
            return Contact::Hit;
        }
        if (dx < b.reachX + nearMargin && dy < b.reachY + nearMargin) {
            // The search goes on, since a later box may still be a Hit.
            found = Contact::Near;
        }
    }
    return found;
}

bool HazardTimeline::Hits(int slot, engine::Vector2 feet, float margin) {
    const size_t at = static_cast<size_t>(slot);
    if (counts_[at] < 0) {
        Predict(at);
    }
    if (Outside(spans_[at], feet, margin)) {
        return false;
    }
    const float bodyCenterY = feet.y + 0.5f * HazardForecast::BODY_HEIGHT;
    const Box* boxes = boxes_.data() + at * hazards_.size();
    const int count = counts_[at];
    for (int i = 0; i < count; ++i) {
        const Box& b = boxes[i];
        // Strict on both axes: a body that only touches the grown edge is not hit.
        if (std::fabs(b.x - feet.x) < b.reachX + margin && std::fabs(b.y - bodyCenterY) < b.reachY + margin) {
            return true;
        }
    }
    return false;
}
