#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/object.hpp"

namespace engine {
class Canvas;
class Image;
} // namespace engine

namespace Zelmar::UI {

class UIElement;

// A full-screen dimming picture lent to panels by the panel manager's pool.
// References left unset are found on the background's own object at wake,
// which is also how a copy finds its own parts.
class UIBackground final : public engine::Behaviour {
public:
    // Draw at `canvasSortingOrder` in the authored colour.
    void SetInfo(int canvasSortingOrder);
    // Draw at `canvasSortingOrder` in `backgroundColor`.
    void SetInfo(int canvasSortingOrder, engine::Color backgroundColor);

    // The background's own element (found on first use when unset).
    UIElement* UiElement();

    engine::Ref<UIElement> uiElement;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Image> bgImg;
    engine::Color defaultColor = engine::Color::black();

protected:
    void Awake() override;
    engine::Component* CloneInto(engine::SceneObject& target) const override;

private:
    void FindOwnParts();
};

} // namespace Zelmar::UI
