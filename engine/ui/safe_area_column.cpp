/*
 * Each Apply works out one width from the parent's size and writes an anchor, pivot, position or
 * size only where the current one differs, so a frame with an unchanged parent sets nothing; when
 * this object or its parent has no RectTransform it returns without touching anything.
 */
#include "engine/ui/safe_area_column.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

namespace engine {

void SafeAreaColumn::Apply() {
    auto* rect = ComponentCast<RectTransform>(&transform());
    auto* parent = rect ? ComponentCast<RectTransform>(rect->parent()) : nullptr;
    if (!parent) {
        return;
    }
    const float height = parent->height();
    // The floor of 0.01 keeps a zero or negative aspect from giving an empty or negative width. At
    // 9/16 a 1920x1080 parent gives 607.5, while a 400x1080 parent gives its own 400.
    const float width = std::min(parent->width(), height * std::max(0.01f, maxAspect));
    // Stretched vertically, a fixed width horizontally: the column follows
    // the parent's height by itself and only its width is ours to keep.
    const Vector2 anchorMin{0.5f, 0.0f}, anchorMax{0.5f, 1.0f};
    if (rect->anchorMin() != anchorMin || rect->anchorMax() != anchorMax) {
        rect->SetAnchors(anchorMin, anchorMax);
    }
    if (rect->pivot() != Vector2{0.5f, 0.5f}) {
        rect->SetPivot({0.5f, 0.5f});
    }
    if (rect->anchoredPosition() != Vector2{}) {
        rect->SetAnchoredPosition({});
    }
    const Vector2 size{width, 0.0f};
    if (rect->sizeDelta() != size) {
        rect->SetSizeDelta(size);
    }
}

void SafeAreaColumn::Awake() { Apply(); }

void SafeAreaColumn::LateUpdate() { Apply(); }

Component* SafeAreaColumn::CloneInto(SceneObject& target) const {
    auto& c = target.AddComponent<SafeAreaColumn>();
    c.maxAspect = maxAspect;
    c.SetEnabled(enabled());
    return &c;
}

} // namespace engine
