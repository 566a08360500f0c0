/*
 * Redraws the boss node's key slots from a total count and finds the slot a given key belongs in.
 */
#include "screens/boss_level_ui.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/sprite_collection.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/image.hpp"

#include <algorithm>

BossLevelUI::BossLevelUI() = default;
BossLevelUI::~BossLevelUI() = default;

void BossLevelUI::AddKey(int numOfkey) {
    for (const auto& slot : key) {
        if (slot) {
            slot->SetActive(false);
        }
    }
    // With three slots, 5 shows three and -1 shows none. The road test below uses this clamped
    // number, so it also needs at least three slots in the list.
    const int shown = std::clamp(numOfkey, 0, static_cast<int>(key.size()));
    for (int i = 0; i < shown; ++i) {
        if (engine::SceneObject* slot = key[static_cast<std::size_t>(i)].Get()) {
            slot->SetActive(true);
        }
    }
    if (shown >= KEYS_TO_OPEN && roadToBoss && GameManager::HasInstance()) {
        if (const SpriteCollection* sprites = GameManager::Instance().spriteCollection.get()) {
            roadToBoss->SetSprite(sprites->GetChapterRoadSprite(StepState::Complete));
        }
    }
}

// Keys count from 1: key 1 is index 0. Key 0, a number past the list and an unset slot all give
// nullptr.
engine::Transform* BossLevelUI::GetKeyPosition(int numOfkey) const {
    const int index = numOfkey - 1;
    if (index < 0 || index >= static_cast<int>(key.size()) || !key[static_cast<std::size_t>(index)]) {
        return nullptr;
    }
    return &key[static_cast<std::size_t>(index)]->transform();
}
