/*
 * Keeps the skin grid, the preview and one select button in step with the player's profile. Start
 * copies the profile's skins into skinDataList, hands the grid a callback that fills cells from
 * it, and listens for clicks on the cells. Every change of selection runs through
 * ChangeSelectedSkin, which rereads the states, redraws the grid and button, and raises the
 * preview event. The button wears an unlocked skin or buys a locked one with advertisements or
 * points, deciding from skinInfo, a copy that RefreshSkinInfo must bring up to date first.
 */
#include "screens/skin_panel.hpp"

#include "ui/localized_text.hpp"

#include "screens/text_keys.hpp"

#include "screens/chapter_panel.hpp"
#include "screens/chapter_ui.hpp"
#include "screens/fly_ui_text.hpp"
#include "screens/imposter_item_click_event.hpp"
#include "screens/imposter_skin_item.hpp"
#include "screens/skin_preview_scene.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/sprite_collection.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/tracking/ad_position.hpp"
#include "services/tracking/tracking_event.hpp"
#include "services/tracking/tracking_manager.hpp"
#include "services/tracking/tracking_parameter.hpp"

#include "core/event_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_view.hpp"
#include "engine/ui/grid_view_item.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <cstddef>
#include <string>

namespace {

using Zelmar::Core::EventManager;

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

const SpriteCollection* Sprites() {
    return GameManager::HasInstance() ? GameManager::Instance().spriteCollection.get() : nullptr;
}

} // namespace

SkinPanel::SkinPanel() = default;
SkinPanel::~SkinPanel() = default;

// Null when there is no game manager or it holds no profile; callers check before use.
PlayerProfile* SkinPanel::Profile() {
    return GameManager::HasInstance() ? GameManager::Instance().playerProfile.get() : nullptr;
}

// Looked up on each call rather than stored. The result is null without a game controller, without
// a preview object, or when that object lacks the component.
SkinPreviewScene* SkinPanel::Preview() {
    if (!GameController::HasInstance()) {
        return nullptr;
    }
    engine::SceneObject* preview = GameController::Instance().skinPreviewScene.Get();
    return preview != nullptr ? preview->GetComponent<SkinPreviewScene>() : nullptr;
}

void SkinPanel::Start() {
    PlayerProfile* profile = Profile();
    if (profile != nullptr) {
        selectedSkin = profile->skinProfile.currentSkin;
        // The list is filled before the grid is initialised, because the cell callback reads its
        // entries.
        skinDataList.clear();
        for (const SkinInfo& info : profile->skinProfile.skinInfos) {
            skinDataList.push_back({info.skinType, info.state, info.skinType == selectedSkin});
        }
    }
    if (mLoopGridView) {
        // The callback holds a checked reference, so a grid that outlives the panel gets a null
        // cell instead of a call into a dead object.
        const engine::Ref<SkinPanel> self(this);
        mLoopGridView->InitGridView(TotalItemCount(),
                                    [self](engine::GridView& view, int index, int row, int column) {
                                        return self ? self->OnGetItemByRowColumn(view, index, row, column) : nullptr;
                                    });
    }
    EventManager::Instance().AddListener(this, &SkinPanel::OnSkinItemClick);
    // Lets OnDestroy remove the listener only if Start added it; a panel can be destroyed without
    // having started.
    listening = true;
    RefreshSelectedSkinView();
}

void SkinPanel::OnDestroy() {
    if (listening) {
        EventManager::Instance().RemoveListener(this, &SkinPanel::OnSkinItemClick);
        listening = false;
    }
}

void SkinPanel::OnInAnimationStart() {
    SkinPreviewScene* preview = Preview();
    if (preview != nullptr) {
        // Switched on before ChangeSelectedSkin raises the preview event below, so the preview is
        // already active when the skin to show is announced.
        preview->gameObject().SetActive(true);
        if (previewSkin) {
            preview->StandOver(*previewSkin);
        }
    }
    // Whatever was previewed last time, the shop opens on the skin worn.
    if (PlayerProfile* profile = Profile()) {
        ChangeSelectedSkin(profile->skinProfile.currentSkin);
    }
}

// The preview is switched off here and not in Back, so the model stays in place while the panel
// closes.
void SkinPanel::OnOutAnimationFinish() {
    if (SkinPreviewScene* preview = Preview()) {
        preview->gameObject().SetActive(false);
    }
}

// A click on a cell only selects and previews the skin; wearing or buying waits for the select
// button.
void SkinPanel::OnSkinItemClick(const ImposterItemClickEvent& eventData) { ChangeSelectedSkin(eventData.skinIndex); }

void SkinPanel::ChangeSelectedSkin(ImposterSkinType newSkinType) {
    selectedSkin = newSkinType;
    const PlayerProfile* profile = Profile();
    for (SkinItemData& entry : skinDataList) {
        if (profile != nullptr) {
            // Every entry is reread, not just the new one, because wearing a skin can also change
            // the state of the one worn before. Without a profile the old states stay and only the
            // selection mark moves.
            entry.state = profile->skinProfile.GetSkinInfo(entry.skinType).state;
        }
        entry.isSelected = entry.skinType == newSkinType;
    }
    if (mLoopGridView) {
        // Comes after the loop, since the cells take their data from the entries just updated.
        mLoopGridView->RefreshAllShownItem();
    }
    RefreshSelectedSkinView();
    // Raised last, so a listener that looks back at the panel finds the new selection and button
    // already in place.
    skinPreviewChangedEvent.skinIndex = newSkinType;
    EventManager::Instance().Raise(skinPreviewChangedEvent);
}

engine::GridViewItem* SkinPanel::OnGetItemByRowColumn(engine::GridView& gridView, int itemIndex, int row,
                                                      int column) {
    const SkinItemData* data = GetItemDataByIndex(itemIndex);
    if (data == nullptr) {
        return nullptr;
    }
    engine::GridViewItem* cell = gridView.NewListViewItem(ITEM_TEMPLATE);
    if (cell == nullptr) {
        return nullptr;
    }
    // There is no one-time setup for a cell here, so the flag is set each time and the cell is
    // filled afresh below.
    cell->isInitHandlerCalled = true;
    if (auto* item = cell->gameObject().GetComponent<ImposterSkinItem>()) {
        item->SetItemData(*data, itemIndex, row, column);
    }
    return cell;
}

// The pointer leads into skinDataList and is good only until the list is refilled. With 8 entries,
// indexes 0 to 7 give an entry; -1 and 8 give null.
const SkinItemData* SkinPanel::GetItemDataByIndex(int index) const {
    if (index < 0 || index >= TotalItemCount()) {
        return nullptr;
    }
    return &skinDataList[static_cast<std::size_t>(index)];
}

// Searches by type, so it does not depend on the order of the list; null when the skin is not in
// it.
const SkinItemData* SkinPanel::GetItemDataById(ImposterSkinType skinType) const {
    for (const SkinItemData& entry : skinDataList) {
        if (entry.skinType == skinType) {
            return &entry;
        }
    }
    return nullptr;
}

bool SkinPanel::RefreshSkinInfo() {
    const PlayerProfile* profile = Profile();
    if (profile == nullptr) {
        return false;
    }
    // The enum value serves as the position, so skinInfos must be stored in enum order: a skin
    // with value 3 reads skinInfos[3]. A value past the end returns false and leaves the previous
    // skinInfo in place.
    const auto index = static_cast<std::size_t>(selectedSkin);
    if (index >= profile->skinProfile.skinInfos.size()) {
        return false;
    }
    // This is a copy, so a later unlock or progress change in the profile does not show in it
    // until the next call.
    skinInfo = profile->skinProfile.skinInfos[index];
    return true;
}

void SkinPanel::RefreshSelectedSkinView() {
    if (!RefreshSkinInfo()) {
        return;
    }
    // Everything that belongs to one state is hidden first and each case below shows only its own
    // parts; otherwise the price of the skin selected before would stay visible.
    if (selectTxt) {
        selectTxt->gameObject().SetActive(false);
    }
    SetActive(pointPriceGo, false);
    SetActive(adsGo, false);
    if (selectBut) {
        selectBut->SetInteractable(true);
    }
    const SpriteCollection* sprites = Sprites();
    // Takes a pointer to a SpriteCollection member instead of a sprite name, so the collection is
    // read only after the null check.
    auto paint = [this, sprites](const std::string SpriteCollection::*sprite) {
        if (selectButBg && sprites != nullptr) {
            selectButBg->SetSprite(sprites->*sprite);
        }
    };
    // Sets and shows the text hidden above. The locked cases do not call it, so they show a price
    // or a progress count instead.
    auto label = [this](std::string_view key) {
        if (selectTxt) {
            Zelmar::UI::LocalizedText::Set(selectTxt.Get(), key);
            selectTxt->gameObject().SetActive(true);
        }
    };
    switch (skinInfo.state) {
    case ItemState::Used:
        paint(&SpriteCollection::greyButtonBg);
        label(TextKeys::SHOP_SELECTED);
        break;
    case ItemState::Unlock:
        paint(&SpriteCollection::greenButtonBg);
        label(TextKeys::SHOP_SELECT);
        break;
    case ItemState::Lock:
        switch (skinInfo.rawData.BuyMethod) {
        case BuyMethodType::Ads:
            paint(&SpriteCollection::yellowButtonBg);
            SetActive(adsGo, true);
            if (adsTxt) {
                // A skin that costs 3 advertisements, with 1 counted so far, passes watched 1 and
                // needed 3.
                adsTxt->SetText(Zelmar::UI::Texts::Format(
                    TextKeys::SHOP_ADS_PROGRESS, {{"watched", skinInfo.progressValue}, {"needed", skinInfo.rawData.Cost}}));
            }
            break;
        case BuyMethodType::Point:
            paint(&SpriteCollection::greenButtonBg);
            SetActive(pointPriceGo, true);
            if (pointPriceTxt) {
                pointPriceTxt->SetText(std::to_string(skinInfo.rawData.Cost));
            }
            break;
        case BuyMethodType::Free:
            break;
        }
        break;
    }
}

void SkinPanel::OnSelectButtonClicked() {
    // Read again at the click, so the choice rests on the profile as it is now and BuySkin finds a
    // current skinInfo.
    if (!RefreshSkinInfo()) {
        return;
    }
    switch (skinInfo.state) {
    case ItemState::Unlock:
        // Nothing here waits for the advertisement or depends on its outcome; the skin is put on
        // by the next statement.
        Zelmar::Ads::AdManager::Instance().ShowInterstitialAds({});
        WearSkin(selectedSkin);
        break;
    case ItemState::Lock:
        BuySkin();
        break;
    case ItemState::Used:
        break;
    }
}

// Relies on the skinInfo its caller has just refreshed. A free skin has nothing to pay, so the
// button does nothing for it.
void SkinPanel::BuySkin() {
    switch (skinInfo.rawData.BuyMethod) {
    case BuyMethodType::Ads:
        BuyWithAds();
        break;
    case BuyMethodType::Point:
        BuyWithPoints();
        break;
    case BuyMethodType::Free:
        break;
    }
}

void SkinPanel::BuyWithAds() {
    PlayerProfile* profile = Profile();
    if (profile == nullptr) {
        return;
    }
    // With the count already reached, say 3 of 3, the skin is unlocked without another
    // advertisement. It is not put on here; only the button is redrawn.
    if (skinInfo.progressValue >= skinInfo.rawData.Cost) {
        profile->skinProfile.UnlockSkin(selectedSkin);
        RefreshSelectedSkinView();
        return;
    }
    // The reward may come a while later; it counts toward the skin that was
    // asked for.
    const ImposterSkinType skin = selectedSkin;
    const engine::Ref<SkinPanel> self(this);
    Zelmar::Ads::AdManager::Instance().ShowRewardedVideo([self, skin] {
        if (!self) {
            return;
        }
        // Fetched again because the reward may arrive much later, when the pointer taken before
        // the advertisement could be out of date.
        PlayerProfile* rewarded = Profile();
        // A true result is taken to mean the skin is now unlocked, so it is worn and announced. On
        // false only the redraw below follows, which shows the new count.
        if (rewarded != nullptr && rewarded->skinProfile.UpdateProgress(skin, 1)) {
            self->WearSkin(skin);
            self->FlyText(Zelmar::UI::Texts::Get(TextKeys::SHOP_SKIN_UNLOCKED));
        }
        // Draws the skin selected now, which may differ from the rewarded one if the player moved
        // on in the meantime.
        self->RefreshSelectedSkinView();
        Zelmar::Tracking::TrackingManager::TrackEvent(Zelmar::Tracking::TrackingEvent::RewardCompleted,
                                                      Zelmar::Tracking::TrackingParameter::AdPosition,
                                                      Zelmar::Tracking::AdPosition::BuySkin);
    });
}

void SkinPanel::BuyWithPoints() {
    PlayerProfile* profile = Profile();
    if (profile == nullptr) {
        return;
    }
    // The payment comes first and decides: on false nothing is unlocked and the player only sees
    // the message.
    if (!profile->ConsumeCoin(skinInfo.rawData.Cost)) {
        FlyText(Zelmar::UI::Texts::Get(TextKeys::SHOP_NOT_ENOUGH_STARS));
        return;
    }
    // Unlocked before it is worn, so that WearSkin, which rereads every state, redraws the grid
    // and button with the final result.
    profile->skinProfile.UnlockSkin(selectedSkin);
    WearSkin(selectedSkin);
    FlyText(Zelmar::UI::Texts::Get(TextKeys::SHOP_SKIN_UNLOCKED));
}

void SkinPanel::WearSkin(ImposterSkinType skin) {
    if (PlayerProfile* profile = Profile()) {
        // The profile changes before ChangeSelectedSkin copies the states from it; the other way
        // round, the grid would still mark the old skin as worn.
        profile->skinProfile.UseSkin(skin);
    }
    ChangeSelectedSkin(skin);
    if (UIMainManager::HasInstance()) {
        if (ChapterPanel* map = UIMainManager::Instance().chapterPanel.Get()) {
            // The chapters on the map show the chosen skin too, so each is told to change. The
            // loop is skipped when no main UI or map exists.
            for (const auto& chapter : map->chapters) {
                if (chapter) {
                    chapter->WearChosenSkin();
                }
            }
        }
    }
}

void SkinPanel::FlyText(std::string_view text) {
    FlyUIText* fly = ObjectPool::Current().SpawnFlyUiText();
    // With no text object to be had, the message is dropped; the purchase or refusal it reports is
    // already settled.
    if (fly == nullptr) {
        return;
    }
    // The message starts on the select button, in the preview's space, and
    // rises from there; its own canvas keeps it over the grid.
    const engine::RectTransform* button = selectButBg ? selectButBg->rectTransform() : nullptr;
    engine::Vector2 at;
    if (button != nullptr && previewSkin) {
        const engine::Rect r = button->rect();
        // The middle of the button's rectangle, taken to world space so that it can be expressed
        // in the preview's space next.
        const engine::Vector3 world = button->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
        const engine::Vector3 local = previewSkin->InverseTransformPoint(world);
        const engine::Rect pr = previewSkin->rect();
        // Measured from the middle of the preview, wherever its pivot lies. If pr.x is 0 and its
        // width 400, the middle is 200, so a local x of 230 gives 30; with pr.x at -200 the middle
        // is 0 and a local x of 30 gives 30 as well.
        at = {local.x - (pr.x + pr.width * 0.5f), local.y - (pr.y + pr.height * 0.5f)};
    }
    fly->SetInfo(std::string(text), previewSkin.Get(), at);
}

void SkinPanel::Back() {
    // Closing does not wait for the advertisement; Hide follows at once.
    Zelmar::Ads::AdManager::Instance().ShowInterstitialAds({});
    Hide();
}
