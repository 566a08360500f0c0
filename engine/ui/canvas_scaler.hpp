#pragma once

#include "engine/component.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// How a root canvas maps its units to screen pixels. A root canvas without
// one uses the defaults of DefaultScale: the 1080 × 1920 reference
// resolution expanded to the screen, so a portrait layout keeps its full
// height in any window at least as wide as the reference shape (a landscape
// window gets extra width) and its full width on a phone narrower than that
// (which gets extra height instead of parts pushed off its sides).
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // ScaleWithScreenSize: MatchWidthOrHeight follows matchWidthOrHeight;
    // Expand scales so the whole reference rectangle fits the screen (the
    // smaller of the two ratios), whatever the screen's shape.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // ScaleWithScreenSize: the canvas size the layout is authored for.
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height, between blends (logarithmically).
    float matchWidthOrHeight = 1.0f;
    // ConstantPixelSize: screen pixels per canvas unit.
    float scaleFactor = 1.0f;

    // Screen pixels per canvas unit for a screen of that size (never 0).
    float ComputeScale(float screenWidth, float screenHeight) const;
    static float DefaultScale(float screenWidth, float screenHeight);

protected:
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
