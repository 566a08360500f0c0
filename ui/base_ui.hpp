#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

namespace Zelmar::UI {

class UIPanel;

// Base of the game's screens: a thin component beside its UIPanel that
// shows and hides it and hears the panel's animation events through four
// hooks. The panel is found on the same object when none is bound.
class BaseUI : public engine::Behaviour {
public:
    ~BaseUI() override;

    UIPanel* UiElement() const { return uiPanel.Get(); }
    bool IsVisible() const;
    void Show();
    void Hide();

    engine::Ref<UIPanel> uiPanel;

protected:
    BaseUI();
    // Binds the hooks, then runs the screen's own OnAwake.
    void Awake() final;
    // The screen's wake, after the hooks are bound.
    virtual void OnAwake() {}

    // After the show's start delay; the panel's motions are under way.
    virtual void OnInAnimationStart() {}
    // After the show's full duration; the panel rests where it was authored.
    virtual void OnInAnimationFinish() {}
    // After the start delay of an animated hide. Not called for an instant hide.
    virtual void OnOutAnimationStart() {}
    // After an animated hide's duration (the In timing). Not called for an
    // instant hide; the panel may already be inactive.
    virtual void OnOutAnimationFinish() {}

private:
    bool bound = false;
};

} // namespace Zelmar::UI
