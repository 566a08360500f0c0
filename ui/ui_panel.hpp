#pragma once

#include "ui/ui_element.hpp"

#include "engine/math/color.hpp"

namespace Zelmar::UI {

class UIBackground;

// An element that puts a pooled dimming background behind itself while it
// is shown. The background is lent by the panel manager among its ancestors
// when the panel leaves Hidden and given back when it leaves Shown or
// Showing; it draws one sorting step below the panel.
class UIPanel final : public UIElement {
public:
    using UIElement::Hide;

    void SetupElement() override;
    void Show(bool instantAction) override;
    void Hide(bool instantAction, bool shouldDisable) override;

    // The background lent now, or nullptr.
    UIBackground* Background() const { return bg.Get(); }

    bool useBackground = true;
    bool newColorBackground = false;
    engine::Color backgroundColor = engine::Color::black();
    bool startHidden = false;
    bool animateAtStart = false;

protected:
    engine::Component* CloneInto(engine::SceneObject& target) const override;

private:
    void TakeBackground(bool instantAction);
    void GiveBackBackground(bool instantAction);
    engine::Routine ShowAfterStartDelay();
    // Writes a "panel" trace record when the panel was shown or hidden.
    void TraceChange(bool wasVisible) const;

    engine::Ref<UIBackground> bg;
    // While the panel takes its starting state (not a change a player sees).
    bool settingUp = false;
};

} // namespace Zelmar::UI
