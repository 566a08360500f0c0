/*
 * Builds UI objects from named entries of a layout. Part creates and places the object; Picture
 * and Label call it and then add an image or a text styled from the same entry, and Button is a
 * picture that takes touches. Panel turns an existing object into a separately sorted, animated
 * panel. Where an entry leaves out a colour or font size, the component's own value stays.
 */
#include "content/screen_parts.hpp"

#include "ui/localized_text.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprites.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

// Panels of the map and the reward pop in quickly: long enough to read as
// motion, short enough never to hold up a tap.
constexpr float PANEL_FADE_SECONDS = 0.25f;

} // namespace

// The cast is unchecked: pass only objects created with a RectTransform, as Part does.
engine::RectTransform& ScreenParts::RectOf(engine::SceneObject& object) {
    return static_cast<engine::RectTransform&>(object.transform());
}

engine::SceneObject& ScreenParts::Part(std::string_view name, engine::Transform& parent,
                                       std::string objectName) const {
    // The RectTransform is chosen at creation because the layout is applied to it right after. A
    // separate objectName lets several objects share one layout entry and still be told apart.
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(
        objectName.empty() ? std::string(name) : std::move(objectName), &parent);
    layout_.Apply(name, RectOf(*object));
    return *object;
}

engine::Image& ScreenParts::Picture(std::string_view name, engine::Transform& parent, std::string objectName,
                                    bool catchesTouches) const {
    return Paint(name, Part(name, parent, std::move(objectName)), catchesTouches);
}

engine::Image& ScreenParts::Paint(std::string_view name, engine::SceneObject& object, bool catchesTouches) const {
    const UiLayout::Part& part = layout_.Get(name);
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(part.sprite);
    // Framed pictures (panels, buttons, bars) stretch between their borders,
    // so their rounded corners and rims keep their size on any plate.
    if (const engine::Sprite* sprite = engine::Sprites::Find(part.sprite);
        sprite && sprite->borderLeft + sprite->borderRight + sprite->borderTop + sprite->borderBottom > 0.0f) {
        image.SetType(engine::Image::Type::Sliced);
    }
    if (part.color) {
        image.SetColor(*part.color);
    }
    image.SetRaycastTarget(catchesTouches);
    return image;
}

engine::Text& ScreenParts::Label(std::string_view name, engine::Transform& parent, std::string_view textKey,
                                 std::string objectName) const {
    engine::SceneObject& object = Part(name, parent, std::move(objectName));
    const UiLayout::Part& part = layout_.Get(name);
    auto& label = object.AddComponent<engine::Text>();
    if (part.fontSize > 0) {
        label.SetFontSize(part.fontSize);
    }
    if (part.color) {
        label.SetColor(*part.color);
    }
    label.SetFontStyle(engine::FontStyle::Bold);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Text lets touches through, so a tap on a button's caption reaches the button beneath it.
    label.SetRaycastTarget(false);
    // Without a key the label stays empty, for callers that write changing text such as a
    // countdown themselves.
    if (!textKey.empty()) {
        Zelmar::UI::LocalizedText::Set(label, textKey);
    }
    return label;
}

// For an image that already exists. It must have been painted to catch touches, or presses won't
// land on it.
engine::Button& ScreenParts::PressButton(engine::Image& image) {
    auto& button = image.gameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    return button;
}

engine::Button& ScreenParts::Button(std::string_view name, engine::Transform& parent, std::string objectName) const {
    engine::Image& image = Picture(name, parent, std::move(objectName), true);
    auto& button = image.gameObject().AddComponent<engine::Button>();
    return button;
}

Zelmar::UI::UIPanel& ScreenParts::Panel(engine::SceneObject& object, int sortingOrder, bool useBackground) const {
    auto& canvas = object.AddComponent<engine::Canvas>();
    // A nested canvas follows its parent's order unless it overrides it, so the sorting order
    // below depends on this.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(sortingOrder);
    // The panel's canvas needs a raycaster of its own for its buttons to receive touches.
    object.AddComponent<engine::GraphicRaycaster>();
    object.AddComponent<engine::CanvasGroup>();
    auto& panel = object.AddComponent<Zelmar::UI::UIPanel>();
    panel.useBackground = useBackground;
    panel.inAnimations.fade.enabled = true;
    panel.inAnimations.fade.duration = PANEL_FADE_SECONDS;
    panel.outAnimations.fade.enabled = true;
    panel.outAnimations.fade.duration = PANEL_FADE_SECONDS;
    // The authored motions replace the plain fade when their presets are
    // loaded: a panel pops in and out.
    UsePresets(panel, "Scale", "PopIn", "Scale", "PopOut");
    return panel;
}

// Only records names and switches on loading at run time; no preset is looked up here, so a
// misspelt name goes unnoticed at this point.
void ScreenParts::UsePresets(Zelmar::UI::UIElement& element, std::string_view inCategory, std::string_view inName,
                             std::string_view outCategory, std::string_view outName) {
    element.inAnimationsPresetCategoryName = std::string(inCategory);
    element.inAnimationsPresetName = std::string(inName);
    element.loadInAnimationsPresetAtRuntime = true;
    element.outAnimationsPresetCategoryName = std::string(outCategory);
    element.outAnimationsPresetName = std::string(outName);
    element.loadOutAnimationsPresetAtRuntime = true;
}
