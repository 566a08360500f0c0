/*
 * Turns a screen size into the number of screen pixels per canvas unit. ComputeScale picks one of
 * three sources by the mode fields: the fixed factor, the smaller ratio, or a blend of both
 * ratios. Every result passes through Sane, so callers can divide by it.
 */
#include "engine/ui/canvas_scaler.hpp"

#include "engine/math/mathf.hpp"
#include "engine/scene_object.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float ScaleWithScreen(Vector2 reference, float match, float screenWidth, float screenHeight) {
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f) {
        return 1.0f;
    }
    // Blending logarithms makes opposite ratios cancel: at match 0.5, twice the width and half the
    // height give 1 and -1, so the scale is 1, where a plain average would give 1.25.
    float logWidth = std::log2(screenWidth / reference.x);
    float logHeight = std::log2(screenHeight / reference.y);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match)));
}

float Expanded(Vector2 reference, float screenWidth, float screenHeight) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f) {
        return 1.0f;
    }
    return std::min(screenWidth / reference.x, screenHeight / reference.y);
}

float Sane(float s) {
    return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

} // namespace

float CanvasScaler::ComputeScale(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return Sane(scaleFactor);
    }
    if (screenMatchMode == ScreenMatchMode::Expand) {
        return Sane(Expanded(referenceResolution, screenWidth, screenHeight));
    }
    return Sane(ScaleWithScreen(referenceResolution, matchWidthOrHeight, screenWidth, screenHeight));
}

float CanvasScaler::DefaultScale(float screenWidth, float screenHeight) {
    // A 1080 × 2400 screen gives min(1, 1.25) = 1.
    return Sane(Expanded({1080.0f, 1920.0f}, screenWidth, screenHeight));
}

Component* CanvasScaler::CloneInto(SceneObject& target) const {
    auto& c = target.AddComponent<CanvasScaler>();
    c.uiScaleMode = uiScaleMode;
    c.screenMatchMode = screenMatchMode;
    c.referenceResolution = referenceResolution;
    c.matchWidthOrHeight = matchWidthOrHeight;
    c.scaleFactor = scaleFactor;
    return &c;
}

} // namespace engine
