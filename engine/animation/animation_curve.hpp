#pragma once

#include <vector>

namespace engine {

// One key of an authored curve. Tangents are slopes (value per unit of time)
// and only matter for cubic curves.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// An authored curve: keys sorted by time, evaluated between neighbouring keys
// linearly or by cubic Hermite segments using the keys' tangents. Outside the
// keys the curve holds the first or last value. Tweens use curves mapping
// normalised time 0..1 to progress as custom eases.
class AnimationCurve final {
public:
    enum class Interpolation { Linear, Cubic };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys, Interpolation mode = Interpolation::Cubic);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-shaped curve from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Inserts a key, keeping the keys sorted; a key at an existing time
    // replaces it. Returns the key's index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value);
    // Sets every tangent so the curve passes smoothly through its keys
    // (Catmull-Rom slopes; flat at the two ends).
    void SmoothTangents();
    void Clear() { keys_.clear(); }

    // 0 for an empty curve; the key's value for a one-key curve.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    Interpolation interpolation() const { return interpolation_; }
    void SetInterpolation(Interpolation mode) { interpolation_ = mode; }

    // Copies another curve's keys into this one without giving up the
    // storage this curve already holds (pooled tweens reuse it).
    void AssignFrom(const AnimationCurve& other);

private:
    void SortKeys();
    std::vector<Keyframe> keys_;
    Interpolation interpolation_ = Interpolation::Cubic;
};

} // namespace engine
