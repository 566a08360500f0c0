#include "screens/imposter_skin_item.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/sprite_collection.hpp"

#include "core/event_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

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
    itemData = data;
    itemIndex = index;
    row = itemRow;
    column = itemColumn;
    if (const SpriteCollection* sprites = Sprites()) {
        if (backgroundImg) {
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
}

void ImposterSkinItem::OnItemClick() {
    clickEvent.skinIndex = itemData.skinType;
    Zelmar::Core::EventManager::Instance().Raise(clickEvent);
}
