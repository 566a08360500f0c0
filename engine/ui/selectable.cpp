/*
 * Derives a control's state from its own flag, the canvas groups and the pointer, and paints it on
 * the target graphic. Setters and pointer events repaint at once through UpdateVisualState, while
 * RefreshAfterChanges repaints the shared list of enabled controls when a generation counter has
 * moved. OnEnable and OnDisable maintain that list, and each control remembers its own index in
 * it, so leaving needs no search.
 */
#include "engine/ui/selectable.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    if (!value) {
        // Dropping the press here means a control made interactable again while the pointer is
        // still held comes back as normal, not pressed.
        pointerDown_ = false;
    }
    UpdateVisualState();
}

bool Selectable::GroupsAllow() const {
    const uint64_t generation = hierarchyGeneration();
    // The groups are asked again only when the generation differs from the one the cached answer
    // was taken at; otherwise the call costs one comparison.
    if (generation != groupsGeneration_) {
        groupsAllow_ = CanvasGroup::EffectiveInteractable(gameObject());
        groupsGeneration_ = generation;
    }
    return groupsAllow_;
}

bool Selectable::IsInteractable() const {
    return interactable_ && GroupsAllow();
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    return pointerDown_ ? State::Pressed : State::Normal;
}

void Selectable::SetTransition(Transition t) {
    if (t == transition_) {
        return;
    }
    // Leave nothing of the old transition behind.
    if (Graphic* g = targetGraphic()) {
        // UpdateVisualState writes only what the new transition uses, so without this reset a
        // pressed tint would stay after a switch to SpriteSwap or None.
        g->SetTint(Color::white());
        if (auto* image = ComponentCast<Image>(g)) {
            image->SetOverrideSprite({});
        }
    }
    transition_ = t;
    UpdateVisualState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    UpdateVisualState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    pointerDown_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    UpdateVisualState();
}

void Selectable::UpdateVisualState() {
    Graphic* g = targetGraphic();
    if (!g) {
        return;
    }
    const State state = currentState();
    if (transition_ == Transition::ColorTint) {
        Color c = state == State::Pressed    ? colors.pressedColor
                  : state == State::Disabled ? colors.disabledColor
                                             : colors.normalColor;
        float m = colors.colorMultiplier;
        // The multiplier scales alpha along with the colour: at 0.5 an opaque state colour is
        // shown with alpha 0.5.
        g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
    } else if (transition_ == Transition::SpriteSwap) {
        if (auto* image = ComponentCast<Image>(g)) {
            static const std::string none;
            const std::string& wanted = state == State::Pressed    ? pressedSprite.str()
                                        : state == State::Disabled ? disabledSprite.str()
                                                                   : none;
            if (image->overrideSprite() != wanted) {
                image->SetOverrideSprite(wanted); // a copy only when the state really changed
            }
        }
    }
}

// The list holds raw pointers, so a control must leave it before its memory goes; Unlist does
// nothing if OnDisable already took it out.
Selectable::~Selectable() { Unlist(); }

void Selectable::List() {
    if (enabledIndex_ >= 0) {
        return;
    }
    enabledIndex_ = static_cast<int32_t>(enabled_.size());
    enabled_.push_back(this);
}

void Selectable::Unlist() {
    if (enabledIndex_ < 0) {
        return;
    }
    // The last entry moves into the freed place, so removal takes constant time but does not keep
    // the order: taking A out of [A, B, C] leaves [C, B], with C's index set to 0.
    const size_t at = static_cast<size_t>(enabledIndex_);
    Selectable* last = enabled_.back();
    enabled_[at] = last;
    last->enabledIndex_ = static_cast<int32_t>(at);
    enabled_.pop_back();
    // This has to come after the write to last->enabledIndex_: when this control is itself the
    // last entry, that write has just given it a listed index again.
    enabledIndex_ = -1;
}

void Selectable::RefreshAfterChanges() {
    const uint64_t hierarchy = hierarchyGeneration();
    if (hierarchy == refreshedHierarchy_ && editGeneration_ == refreshedEdits_) {
        return;
    }
    // Both generations are stored before the loop, so a change made while repainting counts as new
    // on the next call.
    refreshedHierarchy_ = hierarchy;
    refreshedEdits_ = editGeneration_;
    // Indexing, not iterators: a graphic's tint setter runs no user code,
    // but the list must stay valid even if it ever did.
    for (size_t i = 0; i < enabled_.size(); ++i) {
        enabled_[i]->UpdateVisualState();
    }
}

void Selectable::Awake() {
    // The UI's frame turn runs the refresh after changes, canvas or not.
    UISystem::Instance();
    if (!targetGraphic_) {
        targetGraphic_ = GetComponent<Graphic>();
    }
    UpdateVisualState();
}

void Selectable::OnEnable() {
    List();
    UpdateVisualState();
}

void Selectable::OnDisable() {
    Unlist();
    // Without this, a control disabled in mid-press would show as pressed when it is enabled
    // again.
    pointerDown_ = false;
    UpdateVisualState();
}

} // namespace engine
