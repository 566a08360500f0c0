#include "screens/sun_shine_animation.hpp"

#include "gameplay/game_settings.hpp"

#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

void SunShineAnimation::Awake() {
    restRotation = transform().localRotation();
    restScale = transform().localScale();
}

void SunShineAnimation::OnEnable() {
    // Under reduced motion the glow stands still.
    if (GameSettings::Instance().reducedMotion()) {
        return;
    }
    engine::Transform& t = transform();
    // The first turn ends at the local depth z plus a quarter turn (z is 0
    // for a flat screen element); each loop adds another quarter.
    const float z = t.localPosition().z;
    engine::Tweens::LocalRotate(t, engine::Vector3(0.0f, 0.0f, z + TURN_DEGREES), durationRotate,
                                engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
    engine::Tweens::Scale(t, PULSE_SCALE, durationScale).SetLoops(-1, engine::LoopType::Yoyo);
}

void SunShineAnimation::OnDisable() {
    // Each activation starts a fresh pair from the rest pose; the old pair
    // must not keep running beside it.
    engine::Tweens::KillTarget(&transform());
    transform().SetLocalRotation(restRotation);
    transform().SetLocalScale(restScale);
}
