/*
 * Creates one persistent object on demand and forwards time queries and application events to
 * UnbiasedClock::Shared(). The offset lives in that clock, so it does not depend on this object's
 * lifetime.
 */
#include "core/unbiased_time.hpp"

#include "core/unbiased_clock.hpp"

#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"

namespace Zelmar::Core {

UnbiasedTime& UnbiasedTime::Instance() {
    if (!instance) {
        engine::SceneObject* object = engine::SceneObject::Create(OBJECT_NAME);
        // Adding the component wakes it at once, so Awake has read the offset before Instance
        // returns.
        instance = &object->AddComponent<UnbiasedTime>();
        engine::DontDestroyOnLoad(object);
    }
    return *instance.Get();
}

engine::DateTime UnbiasedTime::Now() const {
    return UnbiasedClock::Shared().Now();
}

int64_t UnbiasedTime::SecondsSince2015() const {
    return UnbiasedClock::Shared().SecondsSince2015();
}

void UnbiasedTime::Awake() {
    UnbiasedClock::Shared().SessionStart();
}

void UnbiasedTime::OnApplicationPause(bool paused) {
    if (paused) {
        UnbiasedClock::Shared().SessionEnd();
    } else {
        // Resuming reads the offset again, as SessionEnd left the old one in place.
        UnbiasedClock::Shared().SessionStart();
    }
}

void UnbiasedTime::OnApplicationQuit() {
    UnbiasedClock::Shared().SessionEnd();
}

} // namespace Zelmar::Core
