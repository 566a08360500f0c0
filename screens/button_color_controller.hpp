/*
 * Recolours two pictures on press and release, with both pointer handlers going through Tint.
 */
#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/object.hpp"
#include "engine/ui/i_pointer_down_handler.hpp"
#include "engine/ui/i_pointer_up_handler.hpp"

namespace engine {
class Image;
}

// Tints a button's two pictures while it is held down.
class ButtonColorController final : public engine::Behaviour,
                                    public engine::IPointerDownHandler,
                                    public engine::IPointerUpHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // Shown while held. Release sets white, not the earlier colour, so a picture with another
    // resting colour loses it after one press.
    engine::Color blue{0.35f, 0.6f, 1.0f, 1.0f};
    engine::Ref<engine::Image> btnCpn1;
    engine::Ref<engine::Image> btnCpn2;

private:
    void Tint(engine::Color color);
};
