#include "bot/hazard_timeline.hpp"

#include "bot/hazard_forecast.hpp"

#include <algorithm>
#include <cmath>

namespace {
// Far more than the rounding of sums of a few room-sized values.
constexpr float SLACK = 1e-3f;
} // namespace

void HazardTimeline::Build(const HazardForecast& forecast, const float* times, int count) {
    boxes_.clear();
    first_.clear();
    spans_.clear();
    const std::vector<HazardForecast::Hazard>& hazards = forecast.hazards();
    for (int i = 0; i < count; ++i) {
        first_.push_back(static_cast<int>(boxes_.size()));
        spans_.push_back({1e30f, -1e30f, 1e30f, -1e30f});
        const float t = times[i];
        if (t > forecast.foresight()) {
            continue;
        }
        for (const HazardForecast::Hazard& h : hazards) {
            engine::Vector2 c;
            if (!HazardForecast::Predict(h, t, c)) {
                continue;
            }
            // The sums in the order Hits adds them, so the answers match to
            // the last bit.
            boxes_.push_back({c.x, c.y, h.half.x + HazardForecast::BODY_HALF_WIDTH,
                              h.half.y + 0.5f * HazardForecast::BODY_HEIGHT});
            const Box& b = boxes_.back();
            Span& span = spans_.back();
            span.minX = std::min(span.minX, b.x - b.reachX);
            span.maxX = std::max(span.maxX, b.x + b.reachX);
            span.minY = std::min(span.minY, b.y - b.reachY);
            span.maxY = std::max(span.maxY, b.y + b.reachY);
        }
    }
    first_.push_back(static_cast<int>(boxes_.size()));
}

bool HazardTimeline::Outside(int slot, engine::Vector2 feet, float margin) const {
    const Span& s = spans_[static_cast<size_t>(slot)];
    const float bodyCenterY = feet.y + 0.5f * HazardForecast::BODY_HEIGHT;
    const float room = margin + SLACK;
    return feet.x < s.minX - room || feet.x > s.maxX + room || bodyCenterY < s.minY - room ||
           bodyCenterY > s.maxY + room;
}

HazardTimeline::Contact HazardTimeline::Test(int slot, engine::Vector2 feet, float margin, float nearMargin) const {
    if (Outside(slot, feet, std::max(margin, nearMargin))) {
        return Contact::Clear;
    }
    const float bodyCenterY = feet.y + 0.5f * HazardForecast::BODY_HEIGHT;
    Contact found = Contact::Clear;
    const int end = first_[static_cast<size_t>(slot) + 1];
    for (int i = first_[static_cast<size_t>(slot)]; i < end; ++i) {
        const Box& b = boxes_[static_cast<size_t>(i)];
        const float dx = std::fabs(b.x - feet.x);
        const float dy = std::fabs(b.y - bodyCenterY);
        if (dx < b.reachX + margin && dy < b.reachY + margin) {
            return Contact::Hit;
        }
        if (dx < b.reachX + nearMargin && dy < b.reachY + nearMargin) {
            found = Contact::Near;
        }
    }
    return found;
}

bool HazardTimeline::Hits(int slot, engine::Vector2 feet, float margin) const {
    if (Outside(slot, feet, margin)) {
        return false;
    }
    const float bodyCenterY = feet.y + 0.5f * HazardForecast::BODY_HEIGHT;
    const int end = first_[static_cast<size_t>(slot) + 1];
    for (int i = first_[static_cast<size_t>(slot)]; i < end; ++i) {
        const Box& b = boxes_[static_cast<size_t>(i)];
        if (std::fabs(b.x - feet.x) < b.reachX + margin && std::fabs(b.y - bodyCenterY) < b.reachY + margin) {
            return true;
        }
    }
    return false;
}
