#pragma once

#include "engine/ui/graphic.hpp"

#include <string>

namespace engine {

// A picture in the UI: a sprite (by name, see Sprites) drawn in the
// element's rectangle with its colour. Filled images show a part of the
// sprite given by fillAmount (0 nothing … 1 all).
class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom,
    // 1 top; Radial90 0 bottom left, 1 top left, 2 top right, 3 bottom right;
    // Radial180 and Radial360 0 bottom, 1 left, 2 top, 3 right.

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    // Shown instead of sprite while set (a button's pressed picture).
    const std::string& overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::string name) { overrideSprite_ = std::move(name); }
    const std::string& activeSprite() const { return overrideSprite_.empty() ? sprite_ : overrideSprite_; }

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { fillClockwise_ = value; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }
    // Fills the whole rectangle at the sprite's own aspect, cropping what
    // runs over (a backdrop in a window of another shape); wins over
    // preserveAspect.
    bool cropToFill() const { return cropToFill_; }
    void SetCropToFill(bool value) { cropToFill_ = value; }

    // Sizes the element to the active sprite's pixel size (anchors collapse
    // to anchorMin). Nothing without a sprite; a warning for an unknown one.
    void SetNativeSize();
    Vector2 PreferredSize() const override;

protected:
    Component* CloneInto(SceneObject& target) const override;

private:
    std::string sprite_;
    std::string overrideSprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool cropToFill_ = false;
};

} // namespace engine
