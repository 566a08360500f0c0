/*
 * Builds time-sorted key lists and samples them. The constructor sorts what it is given, the
 * factories go through the constructor, and AddKey inserts at the sorted position, so the binary
 * searches in AddKey and Evaluate can rely on the order. Tangents are stored with the keys in both
 * modes, but only the cubic branch of Evaluate reads them.
 */
#include "engine/animation/animation_curve.hpp"

#include <algorithm>
#include <utility>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation mode)
    : keys_(std::move(keys)), interpolation_(mode) {
    SortKeys();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({{t0, v0, 0.0f, 0.0f}}, Interpolation::Linear);
    }
    // Both keys carry the line's own slope, so the curve stays the same straight line if it is
    // later switched to cubic.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}}, Interpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({{t0, v0, 0.0f, 0.0f}}, Interpolation::Cubic);
    }
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}}, Interpolation::Cubic);
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}}, Interpolation::Linear);
}

int AnimationCurve::AddKey(Keyframe key) {
    // Finds the first key not earlier than the new one. With keys at 0, 1 and 2, a key at 1
    // overwrites index 1 and a key at 1.5 goes in at index 2.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys_.insert(it, key);
    }
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

void AnimationCurve::SmoothTangents() {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) {
            const Keyframe& a = keys_[i - 1];
            const Keyframe& b = keys_[i + 1];
            if (b.time > a.time) {
                slope = (b.value - a.value) / (b.time - a.time);
            }
        }
        keys_[i].inTangent = slope;
        keys_[i].outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // Finds the first key strictly later than time, so a time exactly on an inner key starts that
    // key's segment with u = 0. Where two inner keys share a time, the later one in the list
    // supplies the value.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    // Position within the segment, 0 to 1. Between keys (2, 10) and (6, 30), time 3 gives u = 0.25
    // and a linear value of 15.
    const float u = (time - a.time) / span;
    if (interpolation_ == Interpolation::Linear) {
        return a.value + (b.value - a.value) * u;
    }
    // Cubic Hermite: tangents are slopes per unit of time, so they scale by
    // the segment's length.
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void AnimationCurve::AssignFrom(const AnimationCurve& other) {
    // A vector must not be assigned from iterators into itself.
    if (this == &other) {
        return;
    }
    keys_.assign(other.keys_.begin(), other.keys_.end());
    interpolation_ = other.interpolation_;
}

void AnimationCurve::SortKeys() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

} // namespace engine
