#pragma once

#include "core/game_event.hpp"
#include "engine/math/vector3.hpp"

class UFO;

// The saucer has stopped over the character after a win: the character
// boards it. Made new for each raise.
class UfoEvent final : public Zelmar::Core::GameEvent {
public:
    UfoEvent(engine::Vector3 pos, UFO* saucer) : ufoPos(pos), ufo(saucer) {}

    const char* TypeName() const override { return "UfoEvent"; }
    void Describe(nlohmann::json& fields) const override;

    // The saucer's position when it stopped.
    engine::Vector3 ufoPos;
    // Valid while the record is delivered.
    UFO* ufo = nullptr;
};
