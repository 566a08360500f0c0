#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/ui/color_block.hpp"
#include "engine/ui/i_pointer_down_handler.hpp"
#include "engine/ui/i_pointer_up_handler.hpp"

#include <string>

namespace engine {

class Graphic;

// Base of the pressable controls (Button, Slider). It is interactable when
// its own flag is on and every canvas group above allows interaction; it
// shows its state (normal, pressed, disabled) on its target graphic, by a
// colour tint or by swapping the target image's sprite.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr ComponentKind KIND = ComponentKind::Selectable;
    using KindClass = Selectable;
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Own flag and the canvas groups above (what the groups allow is cached
    // until a group's flags or the hierarchy change).
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }

    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    ColorBlock colors;
    // Sprites for the SpriteSwap transition (empty: keep the normal one).
    std::string pressedSprite;
    std::string disabledSprite;
    // The graphic that shows the state; defaults to a graphic on this object.
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // Puts the current state on the target graphic (checked every frame
    // too, cheaply: the groups' verdict is cached).
    void UpdateVisualState();

protected:
    Selectable() { MarkKind(KIND); }
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool GroupsAllow() const;

    bool interactable_ = true;
    mutable bool groupsAllow_ = true;
    mutable uint64_t groupsGeneration_ = ~uint64_t{0};
    bool pointerDown_ = false;
    Transition transition_ = Transition::ColorTint;
    Ref<Graphic> targetGraphic_;
};

} // namespace engine
