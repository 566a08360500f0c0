/*
 * Sizes and places root overlay canvases so that world space under them is measured in screen
 * pixels, and keeps the shared list of enabled canvases. OnEnable joins that list and fits at
 * once, OnDisable leaves it, and RefreshRootCanvases refits whatever is listed. Fitting runs very
 * often, so FitToScreen remembers its root lookup and its last settled result and returns early
 * while both still hold. Sorting order and scale are resolved by walking up through the parent
 * canvases.
 */
#include "engine/ui/canvas.hpp"

#include "engine/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene_changes.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

#include <algorithm>

namespace engine {

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
} // namespace

// Switching to WorldSpace leaves the rectangle and the applied scale as the last fit set them,
// since FitToScreen returns at once for that mode.
void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    if (isActiveAndEnabled()) {
        FitToScreen();
    }
}

// The search starts at the parent, so a canvas never finds itself, and it does not ask whether the
// canvas it finds is enabled.
Canvas* Canvas::parentCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* top = this;
    for (Canvas* c = parentCanvas(); c; c = c->parentCanvas()) {
        top = c;
    }
    return const_cast<Canvas*>(top);
}

// Climbs until a canvas overrides its sorting or has no parent canvas. With a root of order 2, an
// overriding child of order 5 and a plain canvas inside that child, the innermost one draws with
// 5.
int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        Canvas* p = c->parentCanvas();
        if (!p) {
            break;
        }
        c = p;
    }
    return c->sortingOrder_;
}

// Read from the root because FitToScreen stores a scale only there; it is 1 until the first fit.
float Canvas::scaleFactor() const {
    return rootCanvas()->appliedScale_;
}

Rect Canvas::pixelRect() const {
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

RectTransform* Canvas::rectTransform() const {
    return ComponentCast<RectTransform>(&transform());
}

void Canvas::FitToScreen() {
    if (renderMode_ != RenderMode::ScreenSpaceOverlay) {
        return;
    }
    // Every canvas is fitted before every frame and pointer event; whether it
    // is a root is looked up the hierarchy only when the scene changed.
    if (const uint64_t scene = SceneChanges::Count(); rootKnownAt_ != scene) {
        knownRoot_ = isRootCanvas();
        rootKnownAt_ = scene;
    }
    if (!knownRoot_) {
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (!reportedMissingRect_) {
            reportedMissingRect_ = true;
            Log::Error("Canvas '" + gameObject().name +
                       "' needs a RectTransform; create it with CreateWith<RectTransform>");
        }
        return;
    }
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float s = scaler ? scaler->ComputeScale(w, h) : CanvasScaler::DefaultScale(w, h);
    appliedScale_ = s;
    const Vector2 centrePivot{0.5f, 0.5f};
    // The size is in canvas units and the local scale below turns it back into pixels: a 1920x1080
    // screen at scale 2 gives 960x540 units.
    const Vector2 size{w / s, h / s};
    // With separate anchors sizeDelta would be relative to the parent's size, so they are
    // collapsed to one point before the size is set.
    const bool reanchor = rt->anchorMin() != rt->anchorMax();
    if (!reanchor && rt->pivot() == centrePivot && rt->sizeDelta() == size && w == fittedWidth_ &&
        h == fittedHeight_ && s == fittedScale_ && fitted_.Matches(*rt)) {
        return;
    }
    // Dropped before anything is written, so a fit that changes something leaves no stamp and the
    // next call checks everything again.
    fitted_.Clear();
    bool changed = reanchor || !(rt->pivot() == centrePivot) || !(rt->sizeDelta() == size);
    if (reanchor) {
        rt->SetAnchors(Vector2::zero(), Vector2::zero());
    }
    rt->SetPivot(centrePivot);
    rt->SetSizeDelta(size);
    // World space under an overlay canvas is screen pixels, whatever the
    // canvas object's parents do.
    Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
    // Cancels the parent's scale: scale 2 under a parent of 0.5 needs a local 4. A zero parent
    // scale cannot be cancelled, so the value is passed through instead of becoming infinite.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    Vector3 localScale{safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), safeDiv(1.0f, parentScale.z)};
    if (rt->localScale() != localScale) {
        rt->SetLocalScale(localScale);
        changed = true;
    }
    if (!(rt->rotation() == Quaternion::identity())) {
        rt->SetRotation(Quaternion::identity());
        changed = true;
    }
    Vector3 centre{w * 0.5f, h * 0.5f, 0.0f};
    // The squared limit allows a drift of 0.001 pixels, so rounding in the world position does not
    // count as a change and keep the fit from settling.
    if ((rt->position() - centre).SqrMagnitude() > 1e-6f) {
        rt->SetPosition(centre);
        changed = true;
    }
    if (!changed) {
        fittedWidth_ = w;
        fittedHeight_ = h;
        fittedScale_ = s;
        fitted_.Take(*rt);
    }
}

void Canvas::RefreshRootCanvases() {
    for (Canvas* c : Enabled()) {
        if (c) {
            c->FitToScreen();
        }
    }
}

void Canvas::ForceUpdateCanvases() {
    // Fitting comes first so that the layout groups work with the canvas's current size.
    RefreshRootCanvases();
    LayoutGroup::RebuildDirtyGroups();
}

const std::vector<Canvas*>& Canvas::EnabledCanvases() {
    return Enabled();
}

void Canvas::Awake() {
    UISystem::Instance();
    EventSystem::Instance();
}

void Canvas::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
    FitToScreen();
    // Re-enabling a canvas rebuilds the layouts under it (the UI framework
    // flips canvases off and on for that).
    std::vector<LayoutGroup*> groups;
    gameObject().GetComponentsInChildren<LayoutGroup>(groups);
    for (LayoutGroup* g : groups) {
        g->SetLayoutDirty();
    }
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Only the settings are copied. The remembered root, scale and fit stay at their defaults, because
// the copy may sit under a different parent.
Component* Canvas::CloneInto(SceneObject& target) const {
    auto& c = target.AddComponent<Canvas>();
    c.sortingOrder_ = sortingOrder_;
    c.overrideSorting_ = overrideSorting_;
    c.renderMode_ = renderMode_;
    c.SetEnabled(enabled());
    return &c;
}

} // namespace engine
