#include "gameplay/effect_destroy.hpp"

#include "gameplay/object_pool.hpp"

void EffectDestroy::OnEnable() {
    expiry = StartRoutine(Expire());
}

void EffectDestroy::OnDisable() {
    // Returned early by its user: the old timer must not return the next use.
    StopRoutine(expiry);
}

engine::Routine EffectDestroy::Expire() {
    co_await engine::Wait::Seconds(duration);
    if (gameEffectType != GameEffectType::None) {
        ObjectPool::Current().DestroyGameEffect(gameEffectType, &gameObject());
    }
}
