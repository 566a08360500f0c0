#pragma once

#include "engine/component.hpp"

namespace engine {

// Group opacity for a subtree: its alpha multiplies the alpha of every
// graphic below; with interactable off nothing below reacts to presses;
// with blocksRaycasts off the graphics below let touches pass through to
// what lies beneath. Groups above combine, unless a group ignores its
// parents' groups.
class CanvasGroup final : public Component {
public:
    static constexpr ComponentKind KIND = ComponentKind::CanvasGroup;
    using KindClass = CanvasGroup;
    CanvasGroup() { MarkKind(KIND); }
    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    // The flags' setters tell the hierarchy's caches (Component::hierarchyGeneration).
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    // The combined values of the groups on `object` and above.
    static float EffectiveAlpha(const SceneObject& object);
    static bool EffectiveInteractable(const SceneObject& object);
    static bool EffectiveBlocksRaycasts(const SceneObject& object);

protected:
    Component* CloneInto(SceneObject& target) const override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
