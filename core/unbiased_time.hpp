#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/wall_clock.hpp"

#include <cstdint>

namespace Zelmar::Core {

// The scene-object face of the unbiased clock: created on first use as an
// object named "UnbiasedTimeSingleton" that survives scene changes, it hands
// the application's start, pause, resume and quit to the clock's sessions.
class UnbiasedTime final : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "UnbiasedTimeSingleton";

    static UnbiasedTime& Instance();

    engine::DateTime Now() const;
    // Whole seconds since 2015-01-01 00:00 local time.
    int64_t SecondsSince2015() const;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static inline engine::Ref<UnbiasedTime> instance;
};

} // namespace Zelmar::Core
