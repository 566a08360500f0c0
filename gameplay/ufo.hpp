#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"

#include <functional>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine
class WinGameEvent;

// The saucer that picks the character up after a win: it flies over the
// character, shines its beam (the character boards, see UfoEvent), flies
// off, opens the win panel and waits at its start for the next win.
class UFO final : public engine::Behaviour {
public:
    // Height above the character at which the saucer stops.
    static constexpr float HOVER_HEIGHT = 3.0f;

    // Called by the character once it is inside.
    void FlyAway();

    engine::Ref<engine::ParticleSystem> ufoLight; // the beam
    engine::Ref<engine::ParticleSystem> ufoTrail;
    // Flight speed in units per second (a flight takes distance / duration).
    float duration = 6.0f;
    engine::Ref<engine::Transform> endPoint;
    engine::Vector3 startPos;

    // Opens the win panel with the level's required points once the saucer
    // has flown off; set by the screens.
    std::function<void(int winScore)> showWinPanel;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void WinGameHandle(const WinGameEvent& record);
    void Arrive();
    void SetTrailShown(bool shown);
    float FlightSeconds(engine::Vector3 target) const;
};
