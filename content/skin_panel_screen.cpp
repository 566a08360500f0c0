#include "content/skin_panel_screen.hpp"

#include "screens/text_keys.hpp"

#include "content/screen_parts.hpp"

#include "content/ui_layout.hpp"

#include "screens/imposter_skin_item.hpp"
#include "screens/skin_panel.hpp"

#include "ui/ui_panel.hpp"

#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/grid_view.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen_fill.hpp"
#include "engine/ui/text.hpp"

#include <memory>
#include <string>

namespace {

using Parts = ScreenParts;

// Canvas units the focus ring reaches past a tile, and a little more.
constexpr int RING_ROOM = 12;

engine::RectTransform& RectOf(engine::SceneObject& object) { return ScreenParts::RectOf(object); }

void BuildItem(engine::SceneObject& root, const UiLayout& layout) {
    Parts p(layout);
    layout.Apply("SkinItem", RectOf(root));
    engine::Image& background = p.Paint("SkinItem", root, true);
    auto& item = root.AddComponent<ImposterSkinItem>();
    item.backgroundImg = &background;
    item.selectButton = &p.PressButton(background);
    item.skinImg = &p.Picture("SkinItemSkin", root.transform());
    engine::Image& lock = p.Picture("SkinItemLock", root.transform());
    item.lockGo = &lock.gameObject();
    engine::SceneObject& price = p.Part("SkinItemPrice", root.transform());
    item.priceGo = &price;
    item.priceIcon = &p.Picture("SkinItemPriceIcon", price.transform());
    // The star and the advertisement mark differ in shape.
    item.priceIcon->SetPreserveAspect(true);
    item.priceTxt = &p.Label("SkinItemPriceText", price.transform());
    price.SetActive(false);
    item.selectButton->onClick.Add([cell = engine::Ref<ImposterSkinItem>(&item)] {
        if (cell) {
            cell->OnItemClick();
        }
    });
}

template <class Method>
void Bind(engine::Button& button, SkinPanel& panel, Method method) {
    button.onClick.Add([shop = engine::Ref<SkinPanel>(&panel), method] {
        if (shop) {
            (shop.Get()->*method)();
        }
    });
}

} // namespace

void SkinPanelScreen::RegisterTemplates() {
    auto layout = std::make_shared<UiLayout>(UiLayout::Load(LAYOUT_FILE));
    engine::Resources::RegisterTemplate({std::string(SkinPanel::ITEM_TEMPLATE),
                                         [layout](engine::SceneObject& root) { BuildItem(root, *layout); },
                                         &engine::SceneObject::CreateWith<engine::RectTransform>});
}

SkinPanel* SkinPanelScreen::Build(engine::Transform& parent) {
    RegisterTemplates();
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    Parts p(layout);

    engine::SceneObject& object = p.Part("SkinPanel", parent);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(PANEL_ORDER);
    object.AddComponent<engine::GraphicRaycaster>();
    object.AddComponent<engine::CanvasGroup>();
    auto& uiPanel = object.AddComponent<Zelmar::UI::UIPanel>();
    // The model is drawn with the scene, under every canvas: a dimming
    // background would cover it, so the panel leaves its preview area open.
    uiPanel.useBackground = false;
    uiPanel.startHidden = true;
    uiPanel.inAnimations.fade.enabled = true;
    uiPanel.inAnimations.fade.duration = 0.25f;
    uiPanel.outAnimations.fade.enabled = true;
    uiPanel.outAnimations.fade.duration = 0.2f;
    // The preview model stands where the stage is when the shop opens, so
    // the shop fades in place rather than sliding.
    ScreenParts::UsePresets(uiPanel, "Fade", "FadeIn", "Fade", "FadeOut");
    auto& panel = object.AddComponent<SkinPanel>();
    panel.uiPanel = &uiPanel;
    engine::Transform& t = object.transform();

    // An opaque backdrop that takes every touch the shop's controls do not,
    // so nothing under the open shop reacts. The preview model is drawn
    // after all the UI, so it still shows over the stage.
    p.Picture("SkinBackdrop", t, {}, true).gameObject().AddComponent<engine::ScreenFill>();
    p.Picture("PreviewStage", t);

    engine::Image& header = p.Picture("SkinHeader", t);
    p.Label("SkinTitle", header.transform(), TextKeys::SHOP_TITLE);
    engine::Button& back = p.PressButton(p.Picture("BackButton", header.transform(), {}, true));
    Bind(back, panel, &SkinPanel::Back);

    panel.previewSkin = &RectOf(p.Part("PreviewSkin", t));

    engine::Image& selectBg = p.Picture("SelectButton", t, {}, true);
    panel.selectButBg = &selectBg;
    panel.selectBut = &p.PressButton(selectBg);
    Bind(*panel.selectBut, panel, &SkinPanel::OnSelectButtonClicked);
    panel.selectTxt = &p.Label("SelectText", selectBg.transform());
    engine::SceneObject& price = p.Part("PointPrice", selectBg.transform());
    p.Picture("PointPriceIcon", price.transform());
    panel.pointPriceGo = &price;
    panel.pointPriceTxt = &p.Label("PointPriceText", price.transform());
    engine::SceneObject& ads = p.Part("AdsProgress", selectBg.transform());
    p.Picture("AdsIcon", ads.transform());
    panel.adsGo = &ads;
    panel.adsTxt = &p.Label("AdsText", ads.transform());
    price.SetActive(false);
    ads.SetActive(false);

    engine::Image& plate = p.Picture("GridPlate", t);
    // The viewport's clear picture catches drags between the cells.
    engine::Image& viewport = p.Picture("SkinGrid", plate.transform(), {}, true);
    auto& grid = viewport.gameObject().AddComponent<engine::GridView>();
    const UiLayout::Part& item = layout.Get("SkinItem");
    const float spacing = layout.Get("SkinGrid").spacing;
    grid.SetColumnCount(GRID_COLUMNS);
    grid.SetCellSize(item.size);
    grid.SetSpacing({spacing, spacing});
    // The viewport clips what lies outside it, and the keys' focus ring
    // reaches a little beyond a tile: the tiles along its edges keep room
    // for all of the ring (the viewport is that much larger than the tiles).
    grid.SetPadding({RING_ROOM, RING_ROOM, RING_ROOM, RING_ROOM});
    panel.mLoopGridView = &grid;
    // The tiles, Select and the close button are all reached by key; the
    // close button is the way back.
    engine::FocusScope::On(object).AddMain(*panel.selectBut).AddBack(back);
    return &panel;
}
