#include "engine/input/pointer_space.hpp"

#include "engine/render/screen.hpp"
#include "engine/ui/canvas_scaler.hpp"

namespace engine {

namespace {

// Screen pixels per reference unit: the scale a root canvas without its own
// scaler uses, so reference points land where the layout puts its parts.
float Scale() {
    return CanvasScaler::DefaultScale(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

float ScreenCentreX() { return static_cast<float>(Screen::width()) * 0.5f; }

} // namespace

float PointerSpace::ToScreenX(float referenceX) {
    return (referenceX - REFERENCE_WIDTH * 0.5f) * Scale() + ScreenCentreX();
}

float PointerSpace::ToScreenY(float referenceY) { return referenceY * Scale(); }

float PointerSpace::ToReferenceX(float screenX) {
    return (screenX - ScreenCentreX()) / Scale() + REFERENCE_WIDTH * 0.5f;
}

float PointerSpace::ToReferenceY(float screenY) { return screenY / Scale(); }

Vector2 PointerSpace::ToReference(Vector2 screenPixels) {
    return {ToReferenceX(screenPixels.x), ToReferenceY(screenPixels.y)};
}

Vector2 PointerSpace::ToScreen(Vector2 reference) { return {ToScreenX(reference.x), ToScreenY(reference.y)}; }

} // namespace engine
