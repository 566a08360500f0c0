#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/ui/color_block.hpp"
#include "engine/ui/i_pointer_down_handler.hpp"
#include "engine/ui/i_pointer_up_handler.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Graphic;

// Base of the pressable controls (Button, Slider). It is interactable when
// its own flag is on and every canvas group above allows interaction; it
// shows its state (normal, pressed, disabled) on its target graphic, by a
// colour tint or by swapping the target image's sprite.
//
// The state is put on the graphic when something it depends on changes
// (its flag, enabling, the pointer, the transition, the target graphic, a
// state sprite), and for every enabled control once after the canvas
// groups or the hierarchy changed; a frame where none of that happens
// costs the controls nothing. After editing `colors` in place, call
// UpdateVisualState.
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
    // A state's sprite name; an edit shows by the next frame.
    class StateSprite {
    public:
        StateSprite() = default;
        StateSprite(const StateSprite&) = default;
        StateSprite& operator=(const StateSprite& other) { return *this = other.name_; }
        StateSprite& operator=(std::string name) {
            name_ = std::move(name);
            ++editGeneration_;
            return *this;
        }
        operator const std::string&() const { return name_; }
        const std::string& str() const { return name_; }
        bool empty() const { return name_.empty(); }
        bool operator==(const std::string& other) const { return name_ == other; }

    private:
        std::string name_;
    };

    ColorBlock colors;
    // Sprites for the SpriteSwap transition (empty: keep the normal one).
    StateSprite pressedSprite;
    StateSprite disabledSprite;
    // The graphic that shows the state; defaults to a graphic on this object.
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // Puts the current state on the target graphic.
    void UpdateVisualState();
    // Once a frame, before the UI is drawn: shows the state again on every
    // enabled control if the groups, the hierarchy or a state sprite
    // changed since the last call; otherwise does nothing.
    static void RefreshAfterChanges();
    // How many controls are enabled and listed for that refresh.
    static size_t EnabledCount() { return enabled_.size(); }

protected:
    Selectable() { MarkKind(KIND); }
    ~Selectable() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool GroupsAllow() const;
    void List();
    void Unlist();

    static inline std::vector<Selectable*> enabled_;
    static inline uint64_t editGeneration_ = 0;
    static inline uint64_t refreshedHierarchy_ = ~uint64_t{0};
    static inline uint64_t refreshedEdits_ = ~uint64_t{0};

    bool interactable_ = true;
    mutable bool groupsAllow_ = true;
    mutable uint64_t groupsGeneration_ = ~uint64_t{0};
    bool pointerDown_ = false;
    Transition transition_ = Transition::ColorTint;
    Ref<Graphic> targetGraphic_;
    int32_t enabledIndex_ = -1; // place in enabled_, -1 when not listed
};

} // namespace engine
