/*
 * Draws the focus frame as one RectTransform stretched over the button, with four Image bars along
 * its edges. Show builds it when ring_ is empty, otherwise moves the existing one under the new
 * button. Hide switches it off, keeping it for the next Show.
 */
#include "engine/ui/focus_ring.hpp"

#include "engine/render/screen.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// In the units of the focused button's canvas (the 1080-wide reference: 5 to
// 6 screen pixels at 540 wide).
constexpr float RING_GAP = 10.0f;
// Two units more than RING_GAP, so each bar also covers the outer 2 units of the button's
// rectangle and no slit is left between them.
constexpr float RING_THICKNESS = 12.0f;
// Bright against the game's blue sky and dark plates alike.
constexpr Color RING_COLOR{1.0f, 0.86f, 0.1f, 1.0f};

void MakeBar(SceneObject& ring, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
             Vector2 offsetMax) {
    SceneObject* bar = SceneObject::CreateWith<RectTransform>(name, &ring.transform());
    auto& rect = static_cast<RectTransform&>(bar->transform());
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    auto& image = bar->AddComponent<Image>();
    image.SetColor(RING_COLOR);
    // Graphics catch touches by default; left on, the bars would take presses meant for what lies
    // under them.
    image.SetRaycastTarget(false);
}

} // namespace

void FocusRing::Show(Button& button) {
    const auto* rect = dynamic_cast<const RectTransform*>(&button.transform());
    // Both sides must reach the screen's size: a button as wide as the screen but lower still gets
    // a ring.
    if (rect == nullptr || (rect->ScreenRect().width >= static_cast<float>(Screen::width()) &&
                            rect->ScreenRect().height >= static_cast<float>(Screen::height()))) {
        Hide();
        return;
    }
    Transform& parent = button.transform();
    SceneObject* ring = ring_.Get();
    if (ring == nullptr) {
        ring = SceneObject::CreateWith<RectTransform>("FocusRing", &parent);
        // Never placed by a layout group the button may have.
        ring->AddComponent<LayoutElement>().ignoreLayout = true;
        const float t = RING_THICKNESS;
        MakeBar(*ring, "Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -t}, {0.0f, 0.0f});
        MakeBar(*ring, "Bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, t});
        MakeBar(*ring, "Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {t, 0.0f});
        MakeBar(*ring, "Right", {1.0f, 0.0f}, {1.0f, 1.0f}, {-t, 0.0f}, {0.0f, 0.0f});
        ring_ = ring;
    } else if (ring->transform().parent() != &parent) {
        ring->transform().SetParent(&parent, false);
    }
    auto& ringRect = static_cast<RectTransform&>(ring->transform());
    // Written on each call, so the placement doesn't depend on what a change of parent leaves
    // behind. A 200 by 80 button gets a ring of 220 by 100.
    ringRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    ringRect.SetOffsetMin({-RING_GAP, -RING_GAP});
    ringRect.SetOffsetMax({RING_GAP, RING_GAP});
    if (!ring->activeSelf()) {
        ring->SetActive(true);
    }
}

void FocusRing::Hide() {
    SceneObject* ring = ring_.Get();
    if (ring != nullptr && ring->activeSelf()) {
        ring->SetActive(false);
    }
}

} // namespace engine
