/*
 * Fills one grid cell from a SkinItemData and reports taps on it through the event manager.
 * SetItemData stores the data first, then sets the pictures, tint, button and lock, and ends with
 * ShowPrice, which looks up the skin's cost in the player profile. Scene references that are not
 * set are skipped.
 */
#include "screens/imposter_skin_item.hpp"

#include "ui/texts.hpp"

#include "screens/text_keys.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/sprite_collection.hpp"

#include "core/event_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <string>

namespace {

// Without the tables (a cell shown before the manager is set up) the
// pictures stay as they are rather than going blank.
const SpriteCollection* Sprites() {
    if (!GameManager::HasInstance()) {
        return nullptr;
    }
    return GameManager::Instance().spriteCollection.get();
}

} // namespace

ImposterSkinItem::ImposterSkinItem() = default;
ImposterSkinItem::~ImposterSkinItem() = default;

void ImposterSkinItem::SetItemData(const SkinItemData& data, int index, int itemRow, int itemColumn) {
    // Stored before anything else because ShowPrice and OnItemClick read the skin from itemData,
    // not from the argument.
    itemData = data;
    itemIndex = index;
    row = itemRow;
    column = itemColumn;
    if (const SpriteCollection* sprites = Sprites()) {
        if (backgroundImg) {
            // Only the skin in use gets its own background; a locked one shares the plain
            // background and is told apart by the lock mark.
            backgroundImg->SetSprite(data.state == ItemState::Used ? sprites->usedSkinItemBg : sprites->skinItemBg);
        }
        if (skinImg) {
            skinImg->SetSprite(sprites->GetSkinSprite(data.skinType));
        }
    }
    if (backgroundImg) {
        backgroundImg->SetColor(data.isSelected ? selectedColor : engine::Color::white());
    }
    // The previewed skin is already on show; tapping it again would only
    // raise the same preview once more.
    if (selectButton) {
        selectButton->SetInteractable(!data.isSelected);
    }
    if (lockGo) {
        lockGo->SetActive(data.state == ItemState::Lock);
    }
    ShowPrice();
}

// Needs itemData to be filled. The price stays hidden unless the skin is locked, the profile is
// available and the skin is bought with points or advertisements.
void ImposterSkinItem::ShowPrice() {
    bool shown = false;
    if (itemData.state == ItemState::Lock && GameManager::HasInstance() && GameManager::Instance().playerProfile) {
        const SkinInfo& info = GameManager::Instance().playerProfile->skinProfile.GetSkinInfo(itemData.skinType);
        const BuyMethodType method = info.rawData.BuyMethod;
        if (method == BuyMethodType::Point || method == BuyMethodType::Ads) {
            shown = true;
            if (priceIcon) {
                priceIcon->SetSprite(method == BuyMethodType::Point ? pointIconSprite : adsIconSprite);
            }
            if (priceTxt) {
                // Points show the bare cost; advertisements show progress, so with progressValue 1
                // and Cost 3 the text gets watched 1 and needed 3.
                priceTxt->SetText(method == BuyMethodType::Point
                                      ? std::to_string(info.rawData.Cost)
                                      : Zelmar::UI::Texts::Format(TextKeys::SHOP_ADS_PROGRESS,
                                                                  {{"watched", info.progressValue}, {"needed", info.rawData.Cost}}));
            }
        }
    }
    if (priceGo) {
        priceGo->SetActive(shown);
    }
}

// The skin is copied at the moment of the tap, so a cell refilled with other data reports its new
// skin.
void ImposterSkinItem::OnItemClick() {
    clickEvent.skinIndex = itemData.skinType;
    Zelmar::Core::EventManager::Instance().Raise(clickEvent);
}
