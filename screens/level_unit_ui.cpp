/*
 * Keeps one map node's two flags and redraws the node from them. SetComplete and SetUnlock change
 * a flag and call UpdateStepState, which gets one StepState from State and applies it to the
 * picture, roads, lock and button. Completing a node opens the nodes after it, and a tap is passed
 * on to the chapter.
 */
#include "screens/level_unit_ui.hpp"

#include "screens/chapter_ui.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/sprite_collection.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

#include <algorithm>
#include <string>

namespace {

// The collection's picture; empty while the game manager has no tables, so
// a map built without them draws nothing rather than a wrong state.
const SpriteCollection* Sprites() {
    if (!GameManager::HasInstance()) {
        return nullptr;
    }
    return GameManager::Instance().spriteCollection.get();
}

template <class T>
bool Holds(const std::vector<engine::Ref<T>>& list, const T* item) {
    // Compares the objects themselves; a null item is never held, even if the list has empty
    // entries.
    return item && std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
}

} // namespace

LevelUnitUI::LevelUnitUI() = default;
LevelUnitUI::~LevelUnitUI() = default;

void LevelUnitUI::SetComplete(bool complete) {
    isComplete = complete;
    UpdateStepState();
    if (!complete) {
        return;
    }
    // Opening goes one step only: SetUnlock does not complete the next node, so the nodes behind
    // it stay as they were.
    for (const auto& next : nextStep) {
        if (LevelUnitUI* node = next.Get(); node && !node->isUnlock) {
            node->SetUnlock(true);
        }
    }
}

void LevelUnitUI::SetUnlock(bool _isUnlock) {
    if (isUnlock) {
        return;
    }
    isUnlock = _isUnlock;
    UpdateStepState();
}

// On a completed node this turns the highlight off.
void LevelUnitUI::NotiNewLevel() { ShowUnlockEffect(!isComplete); }

void LevelUnitUI::ShowUnlockEffect(bool isShow) {
    if (unlockEffect) {
        unlockEffect->SetActive(isShow);
    }
}

StepState LevelUnitUI::State() const {
    // Complete is tested first, so a node completed without ever being opened still counts as
    // complete.
    if (isComplete) {
        return StepState::Complete;
    }
    return isUnlock ? StepState::Unlock : StepState::Lock;
}

void LevelUnitUI::UpdateStepState() {
    const StepState state = State();
    if (stepImage) {
        const SpriteCollection* sprites = Sprites();
        stepImage->SetSprite(sprites ? sprites->GetStepSprite(state) : std::string());
    }
    // Roads are redrawn here only on completion; in the other states they keep the picture they
    // have.
    if (state == StepState::Complete) {
        UpdateRoadState(StepState::Complete);
    }
    if (lockBar) {
        lockBar->SetActive(state == StepState::Lock);
    }
    if (stepButton) {
        stepButton->SetInteractable(state != StepState::Lock);
    }
}

void LevelUnitUI::UpdateRoadState(StepState state) {
    const SpriteCollection* sprites = Sprites();
    const std::string sprite = sprites ? sprites->GetChapterRoadSprite(state) : std::string();
    for (const auto& road : roadImages) {
        if (road) {
            road->SetSprite(sprite);
        }
    }
}

// For a path from A to B, an avatar on A may enter B only once A is complete, while one on B may
// go back to A whatever B's state. Only direct neighbours count.
bool LevelUnitUI::isConnected(const LevelUnitUI* currentLv) const {
    if (!currentLv) {
        return false;
    }
    return (Holds(preStep, currentLv) && currentLv->isComplete) || Holds(nextStep, currentLv);
}

// Passes this node as the target without checking the path here; without a chapter the tap does
// nothing.
void LevelUnitUI::MoveAmong() {
    if (chapter) {
        chapter->MoveAmong(this);
    }
}
