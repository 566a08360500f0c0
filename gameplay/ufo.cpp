/*
 * Flies the saucer through a win as a chain of callbacks. The win event starts a move to a point
 * above the player, its completion runs Arrive, and Arrive raises UfoEvent with a pointer to this
 * saucer. The second move starts only when FlyAway is called, and its completion opens the panel
 * and resets the saucer.
 */
#include "gameplay/ufo.hpp"

#include "gameplay/game_controller.hpp"
#include "gameplay/ufo_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

void UFO::Start() {
    Zelmar::Core::EventManager::Instance().AddListener(this, &UFO::WinGameHandle);
    // Overwrites whatever was set before. FlyAway ends here, and also flies here when there is no
    // endPoint.
    startPos = transform().position();
    if (engine::ParticleSystem* beam = ufoLight.Get()) {
        beam->Stop();
    }
}

void UFO::OnDestroy() {
    // The bus outlives the saucer; it must not call into a freed one.
    Zelmar::Core::EventManager::Instance().RemoveListener(this, &UFO::WinGameHandle);
}

// `duration` divides as a speed: 12 units at 6 take 2 seconds, so a larger value makes a shorter
// flight.
float UFO::FlightSeconds(engine::Vector3 target) const {
    return engine::Vector3::Distance(transform().position(), target) / duration;
}

void UFO::SetTrailShown(bool shown) {
    if (engine::ParticleSystem* trail = ufoTrail.Get()) {
        trail->gameObject().SetActive(shown);
    }
}

void UFO::WinGameHandle(const WinGameEvent& record) {
    SetTrailShown(true);
    const engine::Vector3 p = record.playerPosition;
    // The player's depth is dropped: a player at (2, 1, 5) gives the target (2, 4, 0).
    const engine::Vector3 target{p.x, p.y + HOVER_HEIGHT, 0.0f};
    engine::Tweens::Move(transform(), target, FlightSeconds(target))
        .SetEase(engine::Ease::InOutQuint)
        .OnComplete([this] { Arrive(); });
}

void UFO::Arrive() {
    if (engine::ParticleSystem* beam = ufoLight.Get()) {
        beam->Play();
    }
    // The record lives on the stack for this one Raise, so a listener must copy what it wants to
    // keep.
    UfoEvent boarding(transform().position(), this);
    Zelmar::Core::EventManager::Instance().Raise(boarding);
}

void UFO::FlyAway() {
    const engine::Vector3 target = endPoint ? endPoint->position() : startPos;
    engine::Tweens::Move(transform(), target, FlightSeconds(target))
        .SetEase(engine::Ease::InOutBack)
        .OnComplete([this] {
            if (showWinPanel) {
                showWinPanel(GameController::Instance().winScore);
            }
            // The trail is hidden before the jump back to the start, which is a reset and not a
            // flight.
            SetTrailShown(false);
            transform().SetPosition(startPos);
        });
}
