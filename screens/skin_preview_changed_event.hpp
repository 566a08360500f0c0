#pragma once

#include "gameplay/content_enums.hpp"

#include "core/game_event.hpp"

// The skin shown on the shop's preview model changed. The shop owns one
// record and refills it before every raise.
class SkinPreviewChangedEvent final : public Zelmar::Core::GameEvent {
public:
    const char* TypeName() const override { return "SkinPreviewChangedEvent"; }
    void Describe(nlohmann::json& fields) const override;

    ImposterSkinType skinIndex = ImposterSkinType::Red;
};
