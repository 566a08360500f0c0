/*
 * Restores one chapter's progress, walks the avatar between nodes, hands out boss keys and starts
 * the level the profile stands at. Load fills the node flags, the avatar's node and the key count
 * that the rest works on; LevelComplete, RandomClaimKey and the walks then change them in memory,
 * and Save writes them back. currentLevel and currentStepId describe the same node and change
 * together, in Load and ArriveAt. isMoving is held from the start of a walk until its arrival
 * method runs and keeps a second walk from starting. Changes in what the player can do next go
 * through UpdatePlayButtonState or PointFocusAtWayOn, so that the button and the focus follow the
 * state.
 */
#include "screens/chapter_ui.hpp"

#include "screens/boss_level_ui.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/chapter_tutorial_link.hpp"
#include "screens/level_unit_ui.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/sprite_collection.hpp"
#include "gameplay/stored_value_reader.hpp"

#include "engine/animation/animator.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"

namespace {

// Null when there is no main manager or it has no chapter panel, so callers must test the result.
ChapterPanel* Panel() {
    if (!UIMainManager::HasInstance()) {
        return nullptr;
    }
    return UIMainManager::Instance().chapterPanel.Get();
}

const PlayerProfile* Profile() {
    if (!GameManager::HasInstance()) {
        return nullptr;
    }
    return GameManager::Instance().playerProfile.get();
}

// The first win of the game: the profile stands at chapter 1, level index 1.
bool AfterFirstWin() {
    const PlayerProfile* profile = Profile();
    return profile && profile->currentChapter == 1 && profile->currentLevel == 1;
}

void StartProfileLevel() {
    if (GameController::HasInstance()) {
        GameController::Instance().NextLevel();
    } else {
        engine::Log::Error("Chapter map: no level controller to start the level");
    }
}

// A key won or a step walked is progress, written at the end of the frame.
void RequestSave() {
    if (GameManager::HasInstance()) {
        GameManager::Instance().RequestSave();
    }
}

void HidePanel() {
    if (ChapterPanel* panel = Panel()) {
        panel->Hide();
    }
}

} // namespace

ChapterUI::ChapterUI() = default;
ChapterUI::~ChapterUI() = default;

std::string ChapterUI::StepInfoKey() const { return gameObject().name; }

std::string ChapterUI::LevelKey() const { return gameObject().name + LEVEL_SUFFIX; }

std::string ChapterUI::KeyKey() const { return gameObject().name + KEY_SUFFIX; }

// Back pointers come first, then flags, avatar node and keys; PlaceAmong must come last because it
// needs currentLevel.
void ChapterUI::Load() {
    loaded = true;
    for (const auto& node : levels) {
        if (node) {
            node->chapter = this;
        }
    }

    // No stored string means this chapter was never saved: the nodes are all set to not complete,
    // whatever the scene gave them.
    if (!engine::StoredSettings::HasKey(StepInfoKey())) {
        for (const auto& node : levels) {
            if (node) {
                node->SetComplete(false);
            }
        }
    } else {
        stepInfo = StoredValueReader::GetString(StepInfoKey(), "");
        // Characters past the node list belong to a longer map of an older
        // build; nodes past the string keep their authored state.
        for (std::size_t i = 0; i < stepInfo.size() && i < levels.size(); ++i) {
            const char flag = stepInfo[i];
            if (flag < '0' || flag > '9') {
                engine::Log::Warning("Chapter map " + StepInfoKey() + ": flag '" + std::string(1, flag) +
                                     "' of node " + std::to_string(i) + " is not a digit; read as not complete");
                // Reading goes on after a bad flag, so one damaged character costs only its own
                // node, and the damaged data is kept aside before a later Save overwrites it.
                StoredValueReader::KeepDamagedFile("chapter map \"" + StepInfoKey() +
                                                   "\" has a flag that is not a digit");
            }
            if (levels[i]) {
                levels[i]->SetComplete(flag > '0' && flag <= '9');
            }
        }
    }

    // The first node is unlocked whatever was stored, so the path has a node to begin on.
    if (!levels.empty() && levels.front() && !levels.front()->isUnlock) {
        levels.front()->SetUnlock(true);
    }

    currentStepId = StoredValueReader::GetInt(LevelKey(), 0);
    // On an empty map even index 0 fails this test; currentStepId ends at 0 and currentLevel at
    // null, which the other methods check for.
    if (currentStepId < 0 || currentStepId >= static_cast<int>(levels.size())) {
        // A node index the map does not have would leave the avatar nowhere.
        engine::Log::Warning("Chapter map " + StepInfoKey() + ": stored node " + std::to_string(currentStepId) +
                             " is not on the map; the avatar starts on node 0");
        currentStepId = 0;
    }
    currentLevel = levels.empty() ? nullptr : levels[static_cast<std::size_t>(currentStepId)].Get();

    key = StoredValueReader::GetInt(KeyKey(), 0);
    // The boss node is handed the total held, here and in AddBossKey, not the number of new keys.
    if (bossLevel) {
        bossLevel->AddKey(key);
    }
    PlaceAmong();
}

void ChapterUI::Save() {
    if (!loaded) {
        return;
    }
    stepInfo.clear();
    // A missing node still writes a '0', so that each character's position stays equal to its
    // node's index for the next Load.
    for (const auto& node : levels) {
        stepInfo += node && node->isComplete ? '1' : '0';
    }
    engine::StoredSettings::SetString(StepInfoKey(), stepInfo);
    engine::StoredSettings::SetInt(LevelKey(), currentStepId);
    engine::StoredSettings::SetInt(KeyKey(), key);
}

void ChapterUI::SetInfo() {
    UpdatePlayButtonState();
    PlaceAmong();
    WearChosenSkin();
    if (AfterFirstWin()) {
        ChapterTutorialLink::StartStepNextRoom();
    }
}

void ChapterUI::WearChosenSkin() {
    // The avatar on the map is the hero the player dressed in the shop.
    if (!among || !GameManager::HasInstance()) {
        return;
    }
    const GameManager& manager = GameManager::Instance();
    auto* picture = among->gameObject().GetComponent<engine::Image>();
    if (picture && manager.playerProfile && manager.spriteCollection) {
        const std::string sprite = manager.spriteCollection->GetSkinSprite(manager.playerProfile->skinProfile.currentSkin);
        if (!sprite.empty()) {
            picture->SetSprite(sprite);
        }
    }
}

// The node is marked complete before its neighbours are told and before the button is refreshed,
// since UpdatePlayButtonState reads that flag. RandomClaimKey counts open nodes, so its sum is
// right only when this has run first for the win.
void ChapterUI::LevelComplete() {
    if (currentLevel) {
        currentLevel->SetComplete(true);
    }
    NotiNewLevel();
    UpdatePlayButtonState();
}

// Effects are cleared on the whole map first, so only the nodes directly after the avatar's can
// show as new.
void ChapterUI::NotiNewLevel() {
    for (const auto& node : levels) {
        if (node) {
            node->ShowUnlockEffect(false);
        }
    }
    if (!currentLevel) {
        return;
    }
    for (const auto& next : currentLevel->nextStep) {
        if (next) {
            next->NotiNewLevel();
        }
    }
}

// Keys still missing are weighed against the chances left: this win plus one for each open node.
// If three keys open the boss and one is held, two are missing; with one open node 2 >= 2 awards
// the key for certain, with two open nodes 2 >= 3 fails and the toss decides. With two held there
// is no toss, so the third comes only when no node is left open. With all three held, missing is 0
// and nothing more is given. The first win gives no key.
void ChapterUI::RandomClaimKey() {
    if (AfterFirstWin()) {
        return;
    }
    const int r = RemainingNodes();
    const int missing = BossLevelUI::KEYS_TO_OPEN - key;
    bool award = missing >= r + 1;
    if (!award && key <= 1) {
        award = engine::Random::Range(0, 2) == 1;
    }
    if (award) {
        ReceiveKey();
    }
}

// The key is counted and the save requested before the flight, so the progress does not depend on
// the animation finishing. The boss node shows the new count only when AddBossKey runs. Without a
// boss node no key is counted.
void ChapterUI::ReceiveKey() {
    if (!bossLevel) {
        return;
    }
    key += 1;
    RequestSave();
    if (ChapterPanel* panel = Panel()) {
        // key is already raised here, so the first key asks for position 1, not 0.
        panel->ReceiveKey(bossLevel->GetKeyPosition(key));
    }
}

void ChapterUI::AddBossKey() {
    if (bossLevel) {
        bossLevel->AddKey(key);
    }
    PointFocusAtWayOn();
}

void ChapterUI::UpdatePlayButtonState() {
    SetPlayInteractable(currentLevel && !currentLevel->isComplete);
    PointFocusAtWayOn();
}

// Builds the focus candidates in order of preference: Play, the open boss node, then the unlocked
// next nodes. The last two are added only once the current node is complete, because until then
// Play is the way on. A hidden map leaves the focus scope untouched.
void ChapterUI::PointFocusAtWayOn() {
    if (!playBt || !gameObject().activeInHierarchy()) {
        return;
    }
    auto* scope = playBt->GetComponentInParent<engine::FocusScope>();
    if (scope == nullptr) {
        return;
    }
    // Play stays first: it takes the focus the moment it can be pressed.
    std::vector<engine::Button*> main{playBt.Get()};
    if (currentLevel && currentLevel->isComplete) {
        // The empty test must stand before back(), which has no valid result on an empty vector.
        const bool bossOpen = bossLevel && !levels.empty() && currentLevel.Get() == levels.back().Get() &&
                              key >= BossLevelUI::KEYS_TO_OPEN;
        if (auto* boss = bossOpen ? bossLevel->GetComponent<engine::Button>() : nullptr) {
            main.push_back(boss);
        }
        for (const auto& next : currentLevel->nextStep) {
            if (next && next->isUnlock && next->stepButton) {
                main.push_back(next->stepButton.Get());
            }
        }
    }
    scope->SetMain(main);
}

// Any tap on a node ends the tutorial step, even one refused by the checks below. The walk needs a
// different node that is connected to the current one, and no walk under way.
void ChapterUI::MoveAmong(LevelUnitUI* level) {
    ChapterTutorialLink::CompleteRoomTut();
    if (isMoving || !level || level == currentLevel.Get() || !level->isConnected(currentLevel.Get())) {
        return;
    }
    if (ChapterPanel* panel = Panel(); panel && panel->playBt) {
        // Play is off during the walk, since currentLevel is still the node being left; ArriveAt
        // sets the button again for the new node.
        panel->playBt->SetInteractable(false);
    }
    isMoving = true;
    SetRun(true);
    if (among) {
        const float fromX = currentLevel ? currentLevel->transform().position().x : among->position().x;
        // A target to the left mirrors the avatar with an x scale of -1; one straight above or
        // below counts as right.
        const bool left = level->transform().position().x < fromX;
        among->SetLocalScale(left ? engine::Vector3(-1.0f, 1.0f, 1.0f) : engine::Vector3::one());
        // The node is held by reference because it may be gone when the tween ends a second later;
        // ArriveAt then gets null.
        const engine::Ref<LevelUnitUI> target(level);
        engine::Tweens::Move(*among, level->transform().position(), MOVE_SECONDS)
            .SetTarget(this)
            .OnComplete([this, target] { ArriveAt(target.Get()); });
    } else {
        ArriveAt(level);
    }
}

// Shared end of a walk, animated or not. With a null node it still releases isMoving and refreshes
// Play, but the avatar's recorded node stays the old one.
void ChapterUI::ArriveAt(LevelUnitUI* level) {
    isMoving = false;
    SetRun(false);
    if (level) {
        currentLevel = level;
        // IndexOf gives -1 for a node outside the list; if that is stored, Load's range check puts
        // the avatar back on node 0.
        currentStepId = IndexOf(level);
        RequestSave();
    }
    UpdatePlayButtonState();
}

void ChapterUI::MoveToBoss() {
    // Each check protects the next: back() is read only when the list is not empty. The key test
    // lets the walk start from KEYS_TO_OPEN upward.
    if (isMoving || levels.empty() || currentLevel.Get() != levels.back().Get() ||
        key <= BossLevelUI::KEYS_TO_OPEN - 1 || !bossLevel) {
        return;
    }
    SetPlayInteractable(false);
    isMoving = true;
    SetRun(true);
    if (among) {
        among->SetLocalScale(engine::Vector3::one());
        // The walk leaves currentLevel and currentStepId on the last node, so the boss is never
        // stored as the avatar's place and PlaceAmong later returns the avatar to the last node.
        engine::Tweens::Move(*among, bossLevel->transform().position(), MOVE_TO_BOSS_SECONDS)
            .SetTarget(this)
            .OnComplete([this] { ArriveAtBoss(); });
    } else {
        ArriveAtBoss();
    }
}

void ChapterUI::ArriveAtBoss() {
    SetRun(false);
    isMoving = false;
    StartProfileLevel();
    HidePanel();
}

void ChapterUI::Play() {
    // Repeats the condition behind the button's state, so a call that does not come from the
    // button cannot replay a complete node.
    if (!currentLevel || currentLevel->isComplete) {
        return;
    }
    StartProfileLevel();
    HidePanel();
}

int ChapterUI::IndexOf(const LevelUnitUI* level) const {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].Get() == level) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Missing nodes are not counted, as they can never be won and would make RandomClaimKey expect
// chances that do not exist.
int ChapterUI::RemainingNodes() const {
    int remaining = 0;
    for (const auto& node : levels) {
        if (node && !node->isComplete) {
            ++remaining;
        }
    }
    return remaining;
}

void ChapterUI::PlaceAmong() {
    if (among && currentLevel) {
        among->SetPosition(currentLevel->transform().position());
    }
}

void ChapterUI::SetRun(bool run) {
    if (amongAnim) {
        amongAnim->SetBool(RUN, run);
    }
}

void ChapterUI::SetPlayInteractable(bool interactable) {
    if (playBt) {
        playBt->SetInteractable(interactable);
    }
}
