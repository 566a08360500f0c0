#pragma once

#include "gameplay/content_enums.hpp"

#include "core/game_event.hpp"
#include "engine/math/vector3.hpp"

// A trap of this kind removed itself at this position.
class TrapDestroyEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "TrapDestroyEvent"; }
    void Describe(nlohmann::json& fields) const override;

    TrapType trapType = TrapType::None;
    engine::Vector3 trapPos;
};
