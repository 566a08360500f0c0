#include "engine/ui/selectable.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    if (!value) {
        pointerDown_ = false;
    }
    UpdateVisualState();
}

bool Selectable::GroupsAllow() const {
    const uint64_t generation = hierarchyGeneration();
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
        g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
    } else if (transition_ == Transition::SpriteSwap) {
        if (auto* image = ComponentCast<Image>(g)) {
            static const std::string none;
            const std::string& wanted = state == State::Pressed    ? pressedSprite
                                        : state == State::Disabled ? disabledSprite
                                                                   : none;
            if (image->overrideSprite() != wanted) {
                image->SetOverrideSprite(wanted); // a copy only when the state really changed
            }
        }
    }
}

void Selectable::Awake() {
    if (!targetGraphic_) {
        targetGraphic_ = GetComponent<Graphic>();
    }
    UpdateVisualState();
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    UpdateVisualState();
}

void Selectable::LateUpdate() {
    UpdateVisualState();
}

} // namespace engine
