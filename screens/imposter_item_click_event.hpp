#pragma once

#include "gameplay/content_enums.hpp"

#include "core/game_event.hpp"

// A cell of the skin grid was tapped. Each cell owns one record and refills
// it before every raise.
class ImposterItemClickEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "ImposterItemClickEvent"; }
    void Describe(nlohmann::json& fields) const override;

    ImposterSkinType skinIndex = ImposterSkinType::Red;
};
