/*
 * Builds the game scene's UI tree in code and registers two templates for it: the manager with its
 * screens, and the floating text. A Builder makes named parts from one UiLayout, and the build
 * functions nest them and store pointers to the pieces in the component that drives them. Each run
 * of a template reads the layout anew and drops it when the build ends. Place registers the
 * templates, instantiates the manager and then builds the hand controller under the same parent.
 */
#include "content/ui_screens.hpp"

#include "content/screen_parts.hpp"

#include "content/chapter_panel_screen.hpp"
#include "content/end_panels_screen.hpp"
#include "content/hand_controller_screen.hpp"
#include "content/level_reward_screen.hpp"
#include "content/pause_menu_screen.hpp"
#include "content/skin_panel_screen.hpp"
#include "content/tutorials_screen.hpp"
#include "content/ui_layout.hpp"

#include "screens/coin_fly.hpp"
#include "screens/fly_ui_text.hpp"
#include "screens/main_panel.hpp"
#include "screens/skin_panel.hpp"
#include "screens/top_panel.hpp"
#include "screens/touch_controls.hpp"
#include "screens/ui_main_manager.hpp"

#include "ui/anim_preset_loader.hpp"
#include "ui/ui_background.hpp"
#include "ui/ui_element.hpp"
#include "ui/ui_panel.hpp"

#include "engine/input/on_screen_button.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area_column.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/sprites.hpp"
#include "engine/ui/text.hpp"

#include <string>

namespace {

using Zelmar::UI::AnimationType;
using Zelmar::UI::MoveDirection;

engine::RectTransform& RectOf(engine::SceneObject& object) { return ScreenParts::RectOf(object); }

// Builds the screens' parts from one reading of the layout.
class Builder final {
public:
    // Keeps a reference to the layout, which must therefore outlive the builder; callers declare
    // the layout first, as a local beside it.
    explicit Builder(const UiLayout& layout) : layout_(layout), parts_(layout) {}

    // `name` picks the layout entry and `objectName` names the object, so one entry can serve
    // several objects: "Heart" places Heart0, Heart1 and Heart2.
    engine::SceneObject& Part(std::string_view name, engine::Transform& parent, std::string objectName = {}) {
        return parts_.Part(name, parent, std::move(objectName));
    }

    // A picture from the layout's sprite and colour; touches pass through
    // unless it is a control.
    engine::Image& Picture(std::string_view name, engine::Transform& parent, bool catchesTouches = false) {
        return parts_.Picture(name, parent, {}, catchesTouches);
    }

    // For an object that already exists, such as one that needs a canvas of its own before it gets
    // its picture.
    engine::Image& Paint(std::string_view name, engine::SceneObject& object, bool catchesTouches = false) {
        return parts_.Paint(name, object, catchesTouches);
    }

    // Large centred numerals.
    engine::Text& Label(std::string_view name, engine::Transform& parent) { return parts_.Label(name, parent); }

    // A bar that shows a value; the player cannot drag it.
    engine::Slider& Bar(std::string_view barName, std::string_view fillName, engine::Transform& parent) {
        // The fill is a child of the back plate, and the slider on the plate drives the fill's
        // rect. The transition is switched off so that being not interactable does not change how
        // the bar looks.
        engine::Image& back = Picture(barName, parent);
        engine::Image& fill = Picture(fillName, back.transform());
        auto& slider = back.gameObject().AddComponent<engine::Slider>();
        slider.SetInteractable(false);
        slider.SetTransition(engine::Selectable::Transition::None);
        slider.SetWholeNumbers(true);
        slider.SetFillRect(&RectOf(fill.gameObject()));
        return slider;
    }

    // The picture has to catch touches here, unlike a plain one, or the on-screen button would
    // never be pressed. Pressing it drives the control at `path`, so the game hears it as that
    // key.
    engine::SceneObject& ControlButton(std::string_view name, engine::Transform& parent, std::string_view path) {
        engine::Image& image = Picture(name, parent, true);
        auto& control = image.gameObject().AddComponent<engine::OnScreenButton>();
        control.SetControlPath(std::string(path));
        return image.gameObject();
    }

    const UiLayout& layout() const { return layout_; }

private:
    const UiLayout& layout_;
    ScreenParts parts_;
};

// Showing and hiding get the same fade time; the element's other animations are not touched.
void Fade(Zelmar::UI::UIElement& element, float seconds) {
    element.inAnimations.fade.enabled = true;
    element.inAnimations.fade.duration = seconds;
    element.outAnimations.fade.enabled = true;
    element.outAnimations.fade.duration = seconds;
}

// A canvas of its own gives the dimming a sorting order apart from the screens. It starts at -1,
// just under the root canvas at 0, and UIBackground is handed the canvas along with the image and
// the element that fades it.
Zelmar::UI::UIBackground& BuildBackground(Builder& b, engine::Transform& parent) {
    engine::SceneObject& object = b.Part("Background", parent);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(UiScreens::BACKGROUND_ORDER);
    object.AddComponent<engine::GraphicRaycaster>();
    object.AddComponent<engine::CanvasGroup>();
    // The dimming catches touches so nothing behind a panel reacts.
    engine::Image& image = b.Paint("Background", object, true);
    auto& element = object.AddComponent<Zelmar::UI::UIElement>();
    Fade(element, 0.2f);
    auto& background = object.AddComponent<Zelmar::UI::UIBackground>();
    background.uiElement = &element;
    background.canvas = &canvas;
    background.bgImg = &image;
    return background;
}

// Builds one alternative set of touch controls. Kind 1 makes Movement1 with Left1 and Right1
// inside it, and Jump1 beside it rather than within, so the two can be placed and switched
// separately. All kinds drive the same three control paths, so the character's input does not
// depend on which one is shown.
void BuildMovementKind(Builder& b, MainPanel& panel, TouchControls& touch, engine::Transform& parent, int kind) {
    const std::string k = std::to_string(kind);
    engine::SceneObject& movement = b.Part("Movement" + k, parent);
    engine::SceneObject& left = b.ControlButton("Left" + k, movement.transform(), UiScreens::LEFT_CONTROL);
    engine::SceneObject& right = b.ControlButton("Right" + k, movement.transform(), UiScreens::RIGHT_CONTROL);
    engine::SceneObject& jump = b.ControlButton("Jump" + k, parent, UiScreens::JUMP_CONTROL);
    touch.leftButtons.emplace_back(left.GetComponent<engine::OnScreenButton>());
    touch.rightButtons.emplace_back(right.GetComponent<engine::OnScreenButton>());
    touch.jumpButtons.emplace_back(jump.GetComponent<engine::OnScreenButton>());
    // Two groups are added per kind, movement before jump: kind 1 owns entries 2 and 3 here, while
    // the button lists have one entry per kind.
    touch.groups.emplace_back(&movement.AddComponent<engine::CanvasGroup>());
    touch.groups.emplace_back(&jump.AddComponent<engine::CanvasGroup>());
    auto& button = jump.AddComponent<engine::Button>();
    // The handler holds a Ref and tests it, so a click that comes after the panel is gone does
    // nothing.
    button.onClick.Add([hud = engine::Ref<MainPanel>(&panel)] {
        if (hud) {
            hud->OnClickJump();
        }
    });
    panel.moveLayouts.emplace_back(&RectOf(movement));
    panel.jumpLayouts.emplace_back(&RectOf(jump));
    panel.movementRemotes.emplace_back(&movement);
    panel.jumpRemotes.emplace_back(&jump);
    // Kind 0 shows until the remote configuration picks one.
    movement.SetActive(kind == 0);
    jump.SetActive(kind == 0);
}

// Builds the in-level display and fills the panel's fields with its pieces. Pieces that are not
// part of the opening view, such as the boss bar, the shield, the broken icons and the arrow, are
// built and linked first and then switched off, so the panel can turn them on without creating
// anything.
MainPanel& BuildMainPanel(Builder& b, engine::Transform& parent) {
    engine::SceneObject& object = b.Part("MainPanel", parent);
    auto& panel = object.AddComponent<MainPanel>();
    engine::Transform& t = object.transform();

    engine::Image& scorePlate = b.Picture("ScoreInfo", t);
    panel.scoreInfo = &scorePlate.gameObject();
    b.Picture("ScoreIcon", scorePlate.transform());
    panel.score = &b.Label("ScoreText", scorePlate.transform());

    engine::SceneObject& timeInfo = b.Part("TimeInfo", t);
    panel.timeInfo = &timeInfo;
    panel.timeSlider = &b.Bar("TimeBar", "TimeFill", timeInfo.transform());
    panel.timeTxt = &b.Label("TimeText", timeInfo.transform());

    engine::SceneObject& bossInfo = b.Part("BossInfo", t);
    panel.bossInfo = &bossInfo;
    panel.hpBossSlider = &b.Bar("BossBar", "BossFill", bossInfo.transform());
    panel.hpBossTxt = &b.Label("BossText", bossInfo.transform());
    bossInfo.SetActive(false);

    engine::SceneObject& hearts = b.Part("Hearts", t);
    const UiLayout::Part& heart = b.layout().Get("Heart");
    for (int i = 0; i < UiScreens::HEART_COUNT; ++i) {
        engine::SceneObject& h = b.Part("Heart", hearts.transform(), "Heart" + std::to_string(i));
        // Replaces the position the shared entry gave, to set the hearts in a row: with position x
        // -60 and spacing 60 they stand at -60, 0 and 60, all at the same height.
        RectOf(h).SetAnchoredPosition({heart.position.x + heart.spacing * static_cast<float>(i), heart.position.y});
        // Added bare, not through Picture, so the layout's sprite and colour for "Heart" are not
        // put on it here.
        engine::Image& image = h.AddComponent<engine::Image>();
        image.SetRaycastTarget(false);
        panel.hearts.emplace_back(&image);
    }

    engine::Image& shield = b.Picture("ShieldIcon", t);
    panel.shieldIcon = &shield.gameObject();
    shield.gameObject().SetActive(false);
    engine::Image& bonus = b.Picture("BonusCoinIcon", t);
    panel.bonusCoinIcon = &bonus.gameObject();
    bonus.gameObject().SetActive(false);
    engine::Image& shieldBroken = b.Picture("ShieldBrokenIcon", t);
    panel.shieldBrokenIcon = &shieldBroken;
    shieldBroken.gameObject().SetActive(false);
    engine::Image& heartBroken = b.Picture("HeartBrokenIcon", t);
    panel.heartBrokenIcon = &heartBroken;
    heartBroken.gameObject().SetActive(false);
    engine::Image& arrow = b.Picture("ArrowTut", t);
    panel.arrowTut = &RectOf(arrow.gameObject());
    arrow.gameObject().SetActive(false);

    auto& touch = object.AddComponent<TouchControls>();
    // Kinds must be built in rising order, because each call appends to the panel's and the touch
    // controls' lists and the place in a list is the kind's number.
    for (int kind = 0; kind < MainPanel::MOVEMENT_KIND_COUNT; ++kind) {
        BuildMovementKind(b, panel, touch, t, kind);
    }
    return panel;
}

TopPanel& BuildTopPanel(Builder& b, engine::Transform& parent) {
    engine::SceneObject& object = b.Part("TopPanel", parent);
    // With its own sorting order the coin bar can lie over panels that are its siblings in the
    // column, while the HUD stays on the root canvas. The raycaster and the group belong to this
    // canvas too.
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(UiScreens::TOP_PANEL_ORDER);
    object.AddComponent<engine::GraphicRaycaster>();
    object.AddComponent<engine::CanvasGroup>();
    auto& panel = object.AddComponent<Zelmar::UI::UIPanel>();
    // The coin bar drops in from the top edge without dimming the screen.
    panel.useBackground = false;
    panel.inAnimations.move.enabled = true;
    panel.inAnimations.move.moveDirection = MoveDirection::Top;
    // OutBack runs a little past the resting place and settles back. The fade takes 0.2 s of the
    // 0.35 s move, so the bar is fully visible before it comes to rest.
    panel.inAnimations.move.ease = engine::Ease::OutBack;
    panel.inAnimations.move.duration = 0.35f;
    panel.inAnimations.fade.enabled = true;
    panel.inAnimations.fade.duration = 0.2f;
    panel.outAnimations.move.enabled = true;
    panel.outAnimations.move.moveDirection = MoveDirection::Top;
    panel.outAnimations.move.ease = engine::Ease::InBack;
    panel.outAnimations.move.duration = 0.3f;
    panel.outAnimations.fade.enabled = true;
    // The delay makes both parts of the exit end together: 0.1 s of waiting and 0.2 s of fading
    // match the 0.3 s move.
    panel.outAnimations.fade.startDelay = 0.1f;
    panel.outAnimations.fade.duration = 0.2f;
    auto& top = object.AddComponent<TopPanel>();
    top.uiPanel = &panel;

    engine::Image& plate = b.Picture("CoinPlate", object.transform());
    b.Picture("CoinIcon", plate.transform());
    top.coinText = &b.Label("CoinText", plate.transform());
    return top;
}

// The coins of a win fly over the coin bar, touching nothing.
void BuildCoinFly(Builder& b, engine::Transform& parent) {
    engine::SceneObject& object = b.Part("CoinFly", parent);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(UiScreens::COIN_FLY_ORDER);
    object.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    object.AddComponent<CoinFly>();
}

// Builder of the manager template. The manager component is added before the screens so that they
// can be stored in it as they are made, and the end panels and the pause menu follow the main
// panel because they are handed the manager and the main panel's transform.
void BuildManager(engine::SceneObject& root) {
    const UiLayout layout = UiLayout::Load();
    Builder b(layout);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(UiScreens::MAIN_PANEL_ORDER);
    root.AddComponent<engine::CanvasScaler>().screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    root.AddComponent<engine::GraphicRaycaster>();
    auto& manager = root.AddComponent<UIMainManager>();

    // Hung on the root, not on the column below, so the dimming is not held to the phone-shaped
    // middle of a wide window.
    manager.background = &BuildBackground(b, root.transform());
    // The screens are laid out for an upright phone: in a wider window they
    // keep a centred phone-shaped column at full height (the room and the
    // backdrops fill the sides), so nothing stretches apart or spills.
    engine::SceneObject& column = b.Part("SafeColumn", root.transform());
    column.AddComponent<engine::SafeAreaColumn>();
    engine::Transform& c = column.transform();
    manager.mainPanel = &BuildMainPanel(b, c);
    manager.topPanel = &BuildTopPanel(b, c);
    manager.chapterPanel = &ChapterPanelScreen::Build(c);
    manager.levelRewardPanel = &LevelRewardScreen::Build(c);
    manager.skinPanel = SkinPanelScreen::Build(c);
    // The pointers this returns are not kept; the manager gets no link to the tutorials here.
    TutorialsScreen::Build(c);
    EndPanelsScreen::Build(c, manager);
    PauseMenuScreen::Build(c, manager.mainPanel ? &manager.mainPanel->transform() : nullptr);
    BuildCoinFly(b, c);
}

// Puts everything on the root itself: canvas, group, text and the FlyUIText that drives them share
// one object, so moving or fading the root moves or fades the whole message.
void BuildFlyText(engine::SceneObject& root) {
    const UiLayout layout = UiLayout::Load();
    Builder b(layout);
    layout.Apply("FlyUIText", RectOf(root));
    // Its own sorting keeps a message over the panel it rises from, whatever
    // sibling of that panel it is parented to.
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(UiScreens::FLY_TEXT_ORDER);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    // A message can rise over buttons, and it must not take the touches meant for them.
    group.SetBlocksRaycasts(false);
    const UiLayout::Part& part = layout.Get("FlyUIText");
    auto& text = root.AddComponent<engine::Text>();
    // Size and colour are set only where the layout gives them; otherwise the text component keeps
    // its own defaults.
    if (part.fontSize > 0) {
        text.SetFontSize(part.fontSize);
    }
    if (part.color) {
        text.SetColor(*part.color);
    }
    text.SetFontStyle(engine::FontStyle::Bold);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    auto& fly = root.AddComponent<FlyUIText>();
    fly.flyTxt = &text;
    fly.rectTrans = &RectOf(root);
    fly.canvasGroup = &group;
}

} // namespace

// Presets and sprites are loaded before any template can be built, as the builders rely on them.
// Registering runs no builder; that happens when a template is instantiated.
void UiScreens::RegisterTemplates() {
    Zelmar::UI::AnimPresetLoader::LoadFolder();
    // The pictures' sizes and borders, which the parts are framed by.
    engine::Sprites::Load();
    // Both templates name a creator that gives the root a RectTransform from the start; the
    // floating text's builder applies its layout entry to that rect first of all.
    engine::Resources::RegisterTemplate(
        {std::string(MANAGER_TEMPLATE), BuildManager, &engine::SceneObject::CreateWith<engine::RectTransform>});
    engine::Resources::RegisterTemplate(
        {std::string(FLY_TEXT_TEMPLATE), BuildFlyText, &engine::SceneObject::CreateWith<engine::RectTransform>});
}

// Registration comes first because the lookup goes by the registered name and its result is used
// at once.
UIMainManager* UiScreens::Place(engine::Transform* parent) {
    RegisterTemplates();
    const engine::Template* source = engine::Resources::LoadTemplate(MANAGER_TEMPLATE);
    engine::SceneObject* root = engine::Instantiate(*source, parent);
    // Built beside the manager's root, not inside it, so it is not part of the manager's canvas or
    // column.
    HandControllerScreen::Build(parent);
    return root->GetComponent<UIMainManager>();
}
