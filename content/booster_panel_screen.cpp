/*
 * Assembles the booster panel from the named parts of its layout file and stores the built objects
 * in BooterSelectedPanel and its slot controllers. Build makes the panel and its plate, then has
 * BuildSlot make the two slots, and only afterwards takes the pointers that lead into a slot. This
 * code sets up structure and the starting state; clicks and stock changes are left to the
 * controllers.
 */
#include "content/booster_panel_screen.hpp"

#include "screens/text_keys.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "screens/booter_slot_controller.hpp"

#include "gameplay/use_booster_event.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <string>

namespace {

const engine::Color STOCK_GREEN{0.2f, 0.62f, 0.25f, 1.0f};

// Both slots come from the one "Slot" part and are set apart by index: with a position of -100 and
// a spacing of 200, index 0 lands at x = -100 and index 1 at x = 100. The id picks the icon part
// and the object's name, so another booster needs a "SlotIcon" part with its number.
BooterSlotController& BuildSlot(const ScreenParts& parts, engine::Transform& parent, int id, int index) {
    const UiLayout::Part& place = parts.layout().Get("Slot");
    engine::Image& frame = parts.Picture("Slot", parent, "Slot" + std::to_string(id));
    ScreenParts::RectOf(frame.gameObject())
        .SetAnchoredPosition({place.position.x + place.spacing * static_cast<float>(index), place.position.y});
    auto& slot = frame.gameObject().AddComponent<BooterSlotController>();
    slot.idSlotBooster = id;
    slot.green = STOCK_GREEN;
    engine::Transform& t = frame.transform();
    parts.Picture("SlotIcon" + std::to_string(id), t);
    slot.boosterOwnValue = &parts.Label("SlotStock", t);
    slot.boosterOwnValue->SetText("0");
    engine::Button& use = parts.Button("SlotButton", t);
    slot.useBooster = &use;
    slot.useStatusText = &parts.Label("SlotUseText", use.transform(), TextKeys::BOOSTERS_USE);
    slot.freeAdsText = &parts.Picture("SlotAdsMark", use.transform()).gameObject();
    engine::Image& used = parts.Picture("SlotUsedGroup", t);
    parts.Picture("SlotUsedMark", used.transform());
    slot.groupAlreadyUse = &used.gameObject();
    // The mark is a child of the cover, so switching the cover on later brings up both.
    used.gameObject().SetActive(false);
    return slot;
}

} // namespace

BooterSelectedPanel& BoosterPanelScreen::Build(engine::Transform& parent) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("BoosterPanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, true);
    auto& panel = object.AddComponent<BooterSelectedPanel>();
    panel.uiPanel = &uiPanel;

    engine::Image& plate = parts.Picture("BoosterPlate", object.transform(), {}, true);
    engine::Transform& t = plate.transform();
    parts.Label("BoosterTitle", t, TextKeys::BOOSTERS_TITLE);
    BooterSlotController& shield = BuildSlot(parts, t, UseBoosterEvent::SHIELD_SLOT, 0);
    BooterSlotController& bonus = BuildSlot(parts, t, UseBoosterEvent::BONUS_COIN_SLOT, 1);
    // Same order as the indexes passed to BuildSlot, so place 0 in the list is also the first slot
    // on the plate.
    panel.slotBooster = {&shield, &bonus};
    // These two rectangles belong to the shield slot, not to the bonus-coin one.
    panel.shieldBoosterRt = &ScreenParts::RectOf(shield.gameObject());
    panel.useBtRt = &ScreenParts::RectOf(shield.useBooster->gameObject());

    engine::Button& skip = parts.Button("SkipButton", t);
    parts.Label("SkipText", skip.transform(), TextKeys::BOOSTERS_CONTINUE);
    panel.skipBooster = &skip;
    panel.continueBtRt = &ScreenParts::RectOf(skip.gameObject());
    // A booster can be taken first; the way back is going on without one.
    engine::FocusScope::On(object).AddMain(*shield.useBooster).AddMain(skip).AddBack(skip);
    uiPanel.startHidden = true;
    return panel;
}
