/*
 * Loops a yoyo scale tween while enabled, measured from the size Awake captured, which OnDisable
 * restores after killing the tween.
 */
#include "content/pulse.hpp"

#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

#include <algorithm>

namespace {

constexpr float SHORTEST_PERIOD = 1.0f / 3.0f;

} // namespace

void Pulse::Awake() {
    restScale = transform().localScale();
}

void Pulse::OnEnable() {
    engine::Transform& t = transform();
    t.SetLocalScale(restScale);
    const float beat = std::max(period, SHORTEST_PERIOD);
    // Each leg takes half a beat, so a period of 0.5 swells for 0.25 seconds and shrinks for 0.25.
    engine::Tweens::Scale(t, restScale * scale, beat * 0.5f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void Pulse::OnDisable() {
    engine::Tweens::KillTarget(&transform());
    transform().SetLocalScale(restScale);
}
