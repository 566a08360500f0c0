/*
 * Applies the held colour on press and white on release, through one helper that skips a picture
 * that is not set.
 */
#include "screens/button_color_controller.hpp"

#include "engine/ui/image.hpp"

void ButtonColorController::OnPointerDown(engine::PointerEventData& /*eventData*/) { Tint(blue); }

void ButtonColorController::OnPointerUp(engine::PointerEventData& /*eventData*/) { Tint(engine::Color::white()); }

void ButtonColorController::Tint(engine::Color color) {
    if (btnCpn1) {
        btnCpn1->SetColor(color);
    }
    if (btnCpn2) {
        btnCpn2->SetColor(color);
    }
}
