/*
 * Sizes and centres a rectangle on the root canvas although its layout is expressed relative to
 * its own parent. Awake and LateUpdate both go through Apply, which returns at once while the
 * transform still matches what NoteSettled stored. A pass that had to change something stores
 * nothing, so the next one measures again and the shortcut starts only after a pass that found
 * everything in place.
 */
#include "engine/ui/screen_fill.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

#include <cmath>

namespace engine {

namespace {

// The walk goes on past the first canvas and a later hit replaces an earlier one, so it is the
// topmost canvas that is asked for its root.
Canvas* RootCanvasAbove(const Transform& t) {
    Canvas* found = nullptr;
    for (const Transform* p = &t; p != nullptr; p = p->parent()) {
        if (auto* c = p->gameObject().GetComponent<Canvas>()) {
            found = c;
        }
    }
    return found ? found->rootCanvas() : nullptr;
}

} // namespace

bool ScreenFill::StillSettled() const {
    if (!settled_.Matches(transform())) {
        return false;
    }
    const auto* rect = ComponentCast<const RectTransform>(&transform());
    return rect && rect->anchorMin() == settledAnchorMin_ && rect->anchorMax() == settledAnchorMax_ &&
           rect->pivot() == settledPivot_ && rect->sizeDelta() == settledSize_;
}

// Reads the rectangle without a null check, so it may run only after Apply has established that
// this object has a RectTransform.
void ScreenFill::NoteSettled() {
    const auto* rect = ComponentCast<const RectTransform>(&transform());
    settledAnchorMin_ = rect->anchorMin();
    settledAnchorMax_ = rect->anchorMax();
    settledPivot_ = rect->pivot();
    settledSize_ = rect->sizeDelta();
    settled_.Take(transform());
}

void ScreenFill::Apply() {
    if (StillSettled()) {
        return;
    }
    // Cleared ahead of the early return below, so a pass that lacks a root canvas or a parent
    // rectangle is tried again next frame.
    settled_.Clear();
    auto* rect = ComponentCast<RectTransform>(&transform());
    Canvas* root = RootCanvasAbove(transform());
    RectTransform* rootRect = root ? root->rectTransform() : nullptr;
    auto* parent = rect ? ComponentCast<RectTransform>(rect->parent()) : nullptr;
    if (!rect || !rootRect || !parent || rootRect == rect) {
        return;
    }
    // Sizes in the parent's units: the root's size scaled by how much larger
    // one root unit is than one parent unit.
    const Vector3 rootScale = rootRect->lossyScale(), parentScale = parent->lossyScale();
    // A root 800 wide at scale 2 above a parent at scale 1 gives 1600 parent units. A parent scale
    // near zero falls back to a ratio of 1 instead of dividing by it.
    auto ratio = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : 1.0f; };
    const Vector2 size{rootRect->width() * ratio(rootScale.x, parentScale.x),
                       rootRect->height() * ratio(rootScale.y, parentScale.y)};
    const Vector2 centre{0.5f, 0.5f};
    bool changed = false;
    if (rect->anchorMin() != centre || rect->anchorMax() != centre) {
        rect->SetAnchors(centre, centre);
        changed = true;
    }
    if (rect->pivot() != centre) {
        rect->SetPivot(centre);
        changed = true;
    }
    // The tolerance applies to the squared length, so 1e-4 stands for a difference of 0.01;
    // differences below that do not keep the rectangle from settling.
    if ((rect->sizeDelta() - size).SqrMagnitude() > 1e-4f) {
        rect->SetSizeDelta(size);
        changed = true;
    }
    // Centred on the root: world space under an overlay canvas is pixels.
    const Vector3 want = rootRect->position();
    const Vector3 at = rect->position();
    if (std::fabs(want.x - at.x) > 0.01f || std::fabs(want.y - at.y) > 0.01f) {
        rect->SetPosition({want.x, want.y, at.z});
        changed = true;
    }
    if (!changed) {
        NoteSettled();
    }
}

void ScreenFill::Awake() { Apply(); }

void ScreenFill::LateUpdate() { Apply(); }

Component* ScreenFill::CloneInto(SceneObject& target) const {
    auto& c = target.AddComponent<ScreenFill>();
    c.SetEnabled(enabled());
    return &c;
}

} // namespace engine
