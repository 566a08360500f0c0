#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Canvas;
class RectTransform;

// Base of the drawn UI elements (Image, Text). Needs a RectTransform and a
// Canvas above it to be drawn; with raycastTarget on it also catches
// touches (see EventSystem).
class Graphic : public Behaviour {
public:
    static constexpr ComponentKind KIND = ComponentKind::Graphic;
    using KindClass = Graphic;
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // Multiplies the colour when drawn; set by a Selectable's colour
    // transition so the authored colour stays as it was.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color DrawColor() const { return color_ * tint_; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // True when the world-space point (screen pixels under an overlay
    // canvas) lies in the element's rectangle, edges included.
    bool ContainsScreenPoint(Vector2 point) const;
    // The size the element would like in a layout that controls its size;
    // zero when it has no opinion.
    virtual Vector2 PreferredSize() const { return Vector2::zero(); }

protected:
    Graphic() { MarkKind(KIND); }
    void CopyGraphicTo(Graphic& target) const;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
};

} // namespace engine
