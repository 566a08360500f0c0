#pragma once

#include "engine/component.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// How a root canvas maps its units to screen pixels. A root canvas without
// one uses the defaults below: the 1080 × 1920 reference resolution, scaled
// to the screen's height, so a portrait layout keeps its full height in any
// window and a landscape window gets extra width.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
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
