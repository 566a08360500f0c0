#pragma once

#include "engine/behaviour.hpp"
#include "engine/transform_chain_stamp.hpp"
#include "engine/ui/rect.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class RectTransform;

enum class RenderMode {
    // Drawn over the scene in screen space; a root canvas of this mode is
    // fitted to the screen (world space under it is screen pixels).
    ScreenSpaceOverlay,
    // Placed in the world by its transform (not fitted, not hit-tested).
    WorldSpace,
};

// A drawing layer for the UI elements under it. Its object needs a
// RectTransform. Canvases stack by sorting order (higher on top); a canvas
// inside another draws with the outer one's order unless it overrides the
// sorting. Disabling a canvas hides everything under it (nested canvases
// included) and takes it out of hit-testing. Touches reach the graphics of
// a canvas only when its object also carries an enabled GraphicRaycaster.
class Canvas final : public Behaviour {
public:
    static constexpr ComponentKind KIND = ComponentKind::Canvas;
    using KindClass = Canvas;
    Canvas() { MarkKind(KIND); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);

    // The nearest canvas above this one, or nullptr.
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    // The topmost canvas of this one's tree (itself for a root).
    Canvas* rootCanvas() const;
    // The order this canvas draws with: its own for a root or an override,
    // else its parent canvas's.
    int EffectiveSortingOrder() const;
    // Screen pixels per canvas unit of the root canvas.
    float scaleFactor() const;
    // The screen area an overlay canvas covers, in pixels: the whole screen.
    Rect pixelRect() const;
    RectTransform* rectTransform() const;

    // Fits every enabled root overlay canvas to the screen, then lays out
    // the layout groups that need it. The UI system runs this before each
    // frame is drawn; a renderer registered earlier calls it itself.
    static void ForceUpdateCanvases();
    // Only the fitting part (cheap; the event system runs it before each
    // pointer event).
    static void RefreshRootCanvases();
    // Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& EnabledCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    Component* CloneInto(SceneObject& target) const override;

private:
    void FitToScreen();

    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float appliedScale_ = 1.0f;
    bool reportedMissingRect_ = false;
    // Whether this is a root canvas, as of the scene change count kept
    // beside it (only new parents or canvases can change it; 0: not yet known).
    uint64_t rootKnownAt_ = 0;
    bool knownRoot_ = false;
    // The last fit that found nothing to change, and the screen and scale it
    // was for: while they and the rectangle's chain stand, fitting again
    // would change nothing either.
    TransformChainStamp fitted_;
    float fittedWidth_ = 0.0f;
    float fittedHeight_ = 0.0f;
    float fittedScale_ = 0.0f;
};

} // namespace engine
