/*
 * Works out the opacity, interactability and touch blocking an object gets from the groups on it
 * and its ancestors. The three static queries share one upward walk and differ in how they fold in
 * a group and when they stop. Results are not stored here: each query reads the live components
 * again, while a changed flag calls TouchHierarchy.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/math/mathf.hpp"
#include "engine/scene_object.hpp"

#include <cmath>

namespace engine {

namespace {

// Visits the groups from `object` up, stopping after one that ignores its
// parents; `visit` returns false to stop early.
template <class F> void WalkGroups(const SceneObject& object, F visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            auto* g = ComponentCast<const CanvasGroup>(c.get());
            if (!g || !g->IsAlive()) {
                continue;
            }
            if (!visit(*g)) {
                return;
            }
            // Only noted here, so the ignoring group and any others on the same object still
            // count; the walk ends before the parent.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) {
            return;
        }
    }
}

} // namespace

void CanvasGroup::SetAlpha(float alpha) {
    // NaN becomes 0, or it would spread through every product in EffectiveAlpha.
    alpha_ = std::isnan(alpha) ? 0.0f : Mathf::Clamp01(alpha);
}

void CanvasGroup::SetInteractable(bool value) {
    if (interactable_ != value) {
        interactable_ = value;
        TouchHierarchy();
    }
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (blocksRaycasts_ != value) {
        blocksRaycasts_ = value;
        TouchHierarchy();
    }
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (ignoreParentGroups_ != value) {
        ignoreParentGroups_ = value;
        TouchHierarchy();
    }
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // Groups of 0.5 and 0.5 give 0.25; no early stop, since every factor counts.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject& object) {
    bool on = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // One group that is off decides the answer, so the walk ends there.
        on = g.interactable();
        return on;
    });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject& object) {
    bool on = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        on = g.blocksRaycasts();
        return on;
    });
    return on;
}

Component* CanvasGroup::CloneInto(SceneObject& target) const {
    auto& g = target.AddComponent<CanvasGroup>();
    g.alpha_ = alpha_;
    g.SetInteractable(interactable_);
    g.SetBlocksRaycasts(blocksRaycasts_);
    g.SetIgnoreParentGroups(ignoreParentGroups_);
    return &g;
}

} // namespace engine
