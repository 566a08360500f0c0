/*
 * Builds three tutorials under one canvas with its own sorting order, and returns pointers to
 * their components. Each tutorial gets its own mask, a full-screen tap button inside that mask,
 * and a caption beside it. Parts creates the objects and places them by name from the layout file,
 * so positions, sprites and colours come from data while the nesting and wiring are fixed here.
 * Masks and captions start inactive and appear when the tutorial turns them on.
 */
#include "content/tutorials_screen.hpp"

#include "content/ui_layout.hpp"

#include "screens/booster_tutorial.hpp"
#include "screens/chapter_tutorial.hpp"
#include "screens/move_tutorial.hpp"
#include "screens/tutorial_mask.hpp"
#include "screens/tutorial_text.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen_fill.hpp"
#include "engine/ui/text.hpp"

#include <functional>
#include <string>

namespace {

// The cast is unchecked; it holds because Part creates its objects with a RectTransform.
engine::RectTransform& RectOf(engine::SceneObject& object) {
    return static_cast<engine::RectTransform&>(object.transform());
}

// Keeps a reference to the layout, not a copy, so it must not outlive it. Do not capture a Parts
// in a tap handler, which runs long after Build has returned.
class Parts final {
public:
    explicit Parts(const UiLayout& layout) : layout_(layout) {}

    // The name picks the layout entry, and objectName, when given, is what the object is called in
    // the scene. That lets one entry place several objects: "Tutorial" serves MoveTutorial,
    // ChapterTutorial and BoosterTutorial.
    engine::SceneObject& Part(std::string_view name, engine::Transform& parent, std::string objectName = {}) const {
        engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(
            objectName.empty() ? std::string(name) : std::move(objectName), &parent);
        layout_.Apply(name, RectOf(*object));
        return *object;
    }

    engine::Image& Picture(std::string_view name, engine::Transform& parent, std::string objectName = {}) const {
        engine::SceneObject& object = Part(name, parent, std::move(objectName));
        const UiLayout::Part& part = layout_.Get(name);
        auto& image = object.AddComponent<engine::Image>();
        image.SetSprite(part.sprite);
        if (part.color) {
            image.SetColor(*part.color);
        }
        // Pictures let taps through by default, so decoration cannot block the buttons under it. A
        // tap catcher therefore also starts out deaf to taps.
        image.SetRaycastTarget(false);
        return image;
    }

    // A see-through full-screen button over the mask; it takes taps only
    // while its picture is hit-testable, which the tutorial switches.
    engine::Button& TapCatcher(engine::Transform& parent, std::string objectName, std::function<void()> onTap) const {
        engine::Image& image = Picture("TapCatcher", parent, std::move(objectName));
        // Past the screens' column too: no tap may slip by at the sides.
        image.gameObject().AddComponent<engine::ScreenFill>();
        auto& button = image.gameObject().AddComponent<engine::Button>();
        // The button is an unseen surface, so it should not change its look when pressed or
        // focused.
        button.SetTransition(engine::Selectable::Transition::None);
        button.onClick.Add(std::move(onTap));
        return button;
    }

    const UiLayout& layout() const { return layout_; }

private:
    const UiLayout& layout_;
};

// Children are added back to front: backdrop, hole with its shades, then the hand on top. The mask
// and its backdrop are switched off separately, so showing the mask does not bring up the backdrop
// by itself.
TutorialMask& BuildMask(const Parts& p, engine::Transform& parent) {
    engine::SceneObject& object = p.Part("Mask", parent);
    auto& mask = object.AddComponent<TutorialMask>();
    engine::SceneObject& backdrop = p.Picture("MaskBackdrop", object.transform()).gameObject();
    backdrop.AddComponent<engine::ScreenFill>();
    backdrop.SetActive(false);
    mask.bg = &backdrop;
    engine::SceneObject& hole = p.Part("Hole", object.transform());
    mask.rt = &RectOf(hole);
    // The shades are children of the hole, so they travel with it when it is moved. Their order
    // here is their index in _images: top 0, bottom 1, left 2, right 3.
    for (const char* side : {"ShadeTop", "ShadeBottom", "ShadeLeft", "ShadeRight"}) {
        mask._images.emplace_back(&p.Picture(side, hole.transform()));
    }
    mask.hand = &p.Part("Hand", object.transform()).transform();
    object.SetActive(false);
    return mask;
}

// Each tutorial's caption has its own place, clear of what that tutorial
// points at and of the titles on its screen.
TutorialText& BuildCaption(const Parts& p, engine::Transform& parent, std::string_view plateName) {
    engine::SceneObject& object = p.Part("Caption", parent);
    auto& caption = object.AddComponent<TutorialText>();
    engine::SceneObject& backdrop = p.Picture("CaptionBackdrop", object.transform()).gameObject();
    backdrop.AddComponent<engine::ScreenFill>();
    backdrop.SetActive(false);
    caption.bg = &backdrop;
    // A tutorial may have its own plate entry in the layout; if it has none, the common
    // "CaptionPlate" places it. The object is called "CaptionPlate" in the scene either way.
    engine::Image& plate =
        p.Picture(p.layout().Has(plateName) ? plateName : std::string_view("CaptionPlate"), object.transform(), "CaptionPlate");
    engine::SceneObject& label = p.Part("CaptionText", plate.transform());
    auto& text = label.AddComponent<engine::Text>();
    const UiLayout::Part& part = p.layout().Get("CaptionText");
    // A size of 0 or less means the layout gives none, and the text keeps its own.
    if (part.fontSize > 0) {
        text.SetFontSize(part.fontSize);
    }
    if (part.color) {
        text.SetColor(*part.color);
    }
    text.SetRaycastTarget(false);
    text.SetFontStyle(engine::FontStyle::Bold);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    caption.tx_des = &text;
    object.SetActive(false);
    return caption;
}

} // namespace

TutorialsScreen::Built TutorialsScreen::Build(engine::Transform& parent) {
    // The layout and the Parts over it live until Build returns. The tap handlers below capture
    // neither, only a Ref to their tutorial.
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const Parts p(layout);
    engine::SceneObject& root = p.Part("Tutorials", parent);
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Lets this nested canvas use its own sorting order instead of taking its parent's.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(SORTING_ORDER);
    root.AddComponent<engine::GraphicRaycaster>();
    engine::Transform& t = root.transform();

    Built built;

    engine::SceneObject& moveObject = p.Part("Tutorial", t, "MoveTutorial");
    auto& move = moveObject.AddComponent<MoveTutorial>();
    move.tutMask = &BuildMask(p, moveObject.transform());
    // Inside the mask, so it goes when the highlight does; last, so it lies
    // over the dark area and takes a tap anywhere.
    move.btNextStep = &p.TapCatcher(move.tutMask->transform(), "NextStep", [tutorial = engine::Ref<MoveTutorial>(&move)] {
        if (tutorial) {
            tutorial->OnClickNextStep();
        }
    });
    // Built after the mask and next to it, so the caption lies over the shade and the tap button,
    // and hiding the mask does not hide it.
    move.tutDes = &BuildCaption(p, moveObject.transform(), "MoveCaptionPlate");
    built.move = &move;

    engine::SceneObject& chapterObject = p.Part("Tutorial", t, "ChapterTutorial");
    auto& chapter = chapterObject.AddComponent<ChapterTutorial>();
    chapter.tutMask = &BuildMask(p, chapterObject.transform());
    // The handler checks its Ref at each tap, so a tap that arrives after the tutorial is
    // destroyed is ignored.
    chapter.button = &p.TapCatcher(chapter.tutMask->transform(), "KeyStepButton",
                                   [tutorial = engine::Ref<ChapterTutorial>(&chapter)] {
                                       if (tutorial) {
                                           tutorial->CompleteStepKey();
                                       }
                                   });
    // A second lock besides hit-testing: both must be opened before a tap completes the key step.
    // The move tutorial's button has only the first.
    chapter.button->SetInteractable(false);
    chapter.tutDes = &BuildCaption(p, chapterObject.transform(), "ChapterCaptionPlate");
    built.chapter = &chapter;

    engine::SceneObject& boosterObject = p.Part("Tutorial", t, "BoosterTutorial");
    auto& booster = boosterObject.AddComponent<BoosterTutorial>();
    booster.tutMask = &BuildMask(p, boosterObject.transform());
    // Wired like the chapter tutorial's button, but a tap here ends the current step through
    // EndStep.
    booster.button = &p.TapCatcher(booster.tutMask->transform(), "SlotStepButton",
                                   [tutorial = engine::Ref<BoosterTutorial>(&booster)] {
                                       if (tutorial) {
                                           tutorial->EndStep();
                                       }
                                   });
    booster.button->SetInteractable(false);
    booster.tutDes = &BuildCaption(p, boosterObject.transform(), "BoosterCaptionPlate");
    built.booster = &booster;
    // A hint that waits for a tap anywhere takes Enter or the south button as
    // that tap; a hint that points through its hole at a button leaves the
    // focus to that button's own panel, since the shade covers the rest.
    engine::FocusScope::On(root);
    // The pointers in the result do not own anything; they are good for as long as the objects
    // under the parent exist.
    return built;
}
