/*
 * Holds the parts of an image that need more than a plain setter: limiting the fill, taking the
 * size from the active sprite, which is looked up by name at each call, and cloning.
 */
#include "engine/ui/image.hpp"

#include "engine/log.hpp"
#include "engine/math/mathf.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprites.hpp"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN counts as an empty fill.
    fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    const std::string& name = activeSprite();
    if (name.empty()) {
        return;
    }
    const Sprite* s = Sprites::Find(name);
    if (!s) {
        Log::Warning("Image '" + gameObject().name + "' cannot take the size of unknown sprite '" + name +
                     "'");
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    // Anchors are joined first, because sizeDelta is the element's full size only when they
    // coincide; otherwise it adds to the span between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->size);
}

Vector2 Image::PreferredSize() const {
    const Sprite* s = Sprites::Find(activeSprite());
    return s ? s->size : Vector2::zero();
}

Component* Image::CloneInto(SceneObject& target) const {
    auto& i = target.AddComponent<Image>();
    CopyGraphicTo(i);
    i.sprite_ = sprite_;
    i.overrideSprite_ = overrideSprite_;
    i.type_ = type_;
    i.fillMethod_ = fillMethod_;
    i.fillAmount_ = fillAmount_;
    i.fillOrigin_ = fillOrigin_;
    i.fillClockwise_ = fillClockwise_;
    i.preserveAspect_ = preserveAspect_;
    i.cropToFill_ = cropToFill_;
    return &i;
}

} // namespace engine
