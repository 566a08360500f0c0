/*
 * Builds the loading screen as one tree of scene objects under a root canvas. Part creates and
 * places each child, and Build then adds its pictures, text and slider. The last step puts the
 * controller on the root and hands it the slider, which is the one link between the layout and the
 * code that reports progress. Siblings are created back to front: backdrop, logo, bar, caption.
 */
#include "content/splash_screen.hpp"

#include "ui/localized_text.hpp"

#include "screens/text_keys.hpp"

#include "screens/control_loading_splat_scene.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace {

// The cast is unchecked, so the object must have been created with a RectTransform, as Part does.
engine::RectTransform& Rect(engine::SceneObject& o) { return static_cast<engine::RectTransform&>(o.transform()); }

// When both anchors are the same point, size is the part's own size; when they differ, size is
// added to the stretch between them. So {0, 0} to {1, 1} with size {0, 0} fills the parent
// exactly.
engine::SceneObject* Part(const char* name, engine::Transform& parent, engine::Vector2 anchorMin,
                          engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject* o = engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent);
    engine::RectTransform& r = Rect(*o);
    r.SetAnchors(anchorMin, anchorMax);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return o;
}

} // namespace

void SplashScreen::Build(engine::Scene& /*scene*/) {
    engine::SceneObject* root = engine::SceneObject::CreateWith<engine::RectTransform>("SplashScreen");
    auto& canvas = root->AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(100);
    root->AddComponent<engine::CanvasScaler>().screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    root->AddComponent<engine::CanvasGroup>();

    // Full-screen backdrop, stretched over the canvas.
    engine::SceneObject* backdrop = Part("Backdrop", root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& sky = backdrop->AddComponent<engine::Image>();
    sky.SetSprite("bg_space");
    // The backdrop takes any canvas shape, so the picture is cropped rather than squeezed.
    sky.SetCropToFill(true);
    sky.SetColor({0.75f, 0.78f, 0.9f, 1.0f});

    engine::SceneObject* logo = Part("Logo", root->transform(), {0.5f, 0.62f}, {0.5f, 0.62f}, {0, 0}, {820, 360});
    auto& logoImage = logo->AddComponent<engine::Image>();
    logoImage.SetSprite("logo_starhop");
    logoImage.SetPreserveAspect(true);

    engine::SceneObject* bar = Part("LoadingProgress", root->transform(), {0.5f, 0.22f}, {0.5f, 0.22f}, {0, 0},
                                    {720, 56});
    bar->AddComponent<engine::Image>().SetSprite("progress_bg");
    // Stretched over the bar and 16 smaller each way: 720 by 56 leaves 704 by 40, so the frame of
    // the bar stays visible around the fill.
    engine::SceneObject* fillArea = Part("FillArea", bar->transform(), {0, 0}, {1, 1}, {0, 0}, {-16, -16});
    // Both anchors have x = 0, so the fill starts with no width on the left edge and takes the
    // full height of its area.
    engine::SceneObject* fill = Part("Fill", fillArea->transform(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
    auto& fillImage = fill->AddComponent<engine::Image>();
    fillImage.SetSprite("progress_fill");
    fillImage.SetType(engine::Image::Type::Sliced);
    auto& slider = bar->AddComponent<engine::Slider>();
    slider.SetFillRect(&Rect(*fill));
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(1.0f);
    // The bar only displays progress; the player must not be able to drag it.
    slider.SetInteractable(false);

    // Shares the bar's anchor and sits 90 units below it, so the two stay together at any canvas
    // height.
    engine::SceneObject* caption = Part("Caption", root->transform(), {0.5f, 0.22f}, {0.5f, 0.22f}, {0, -90},
                                        {720, 80});
    auto& text = caption->AddComponent<engine::Text>();
    Zelmar::UI::LocalizedText::Set(text, TextKeys::SPLASH_LOADING);
    text.SetFontSize(44);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetColor({0.92f, 0.94f, 1.0f, 1.0f});

    auto& control = root->AddComponent<ControlLoadingSplatScene>();
    control.loadingProgress = &slider;
}
