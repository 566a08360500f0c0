#include "app/web/page_tap_point.hpp"

#include "bot/bot_screen.hpp"
#include "engine/engine.hpp"
#include "engine/input/on_screen_control.hpp"
#include "engine/input/pointer_space.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"

#include <vector>

namespace app {

PagePoint PageTapPoint(engine::Vector2 reference, const platform::CanvasLayout& layout) {
    // PointerSpace works on the Screen, which the back-end keeps at the
    // canvas's drawing-buffer size.
    const engine::Vector2 screen = engine::PointerSpace::ToScreen(reference);
    const double toCssX = layout.cssWidth / static_cast<double>(layout.pixelWidth);
    const double toCssY = layout.cssHeight / static_cast<double>(layout.pixelHeight);
    return {layout.left + static_cast<double>(screen.x) * toCssX,
            layout.top + (static_cast<double>(layout.pixelHeight) - static_cast<double>(screen.y)) * toCssY};
}

std::optional<engine::Vector2> PageTapTarget(std::string_view name) {
    for (const BotScreen::Target& target : BotScreen::TappableButtons()) {
        if (target.button != nullptr && BotScreen::Under(target.button->gameObject(), name)) {
            return target.point;
        }
    }
    // Not a button: an on-screen control (the run and jump pads) by name.
    // Only those: a button that shows but does not take taps still catches
    // the press (it reacts to it as a disabled button does), so finding
    // "something under the finger" there would offer a tap that is lost.
    std::vector<engine::OnScreenControl*> controls;
    engine::FindObjectsOfType(controls);
    for (engine::OnScreenControl* control : controls) {
        const auto* rect = engine::ComponentCast<engine::RectTransform>(&control->transform());
        engine::Vector2 reference;
        if (rect != nullptr && control->isActiveAndEnabled() && control->gameObject().name == name &&
            BotScreen::TouchableIn(*rect, reference)) {
            return reference;
        }
    }
    return std::nullopt;
}

} // namespace app
