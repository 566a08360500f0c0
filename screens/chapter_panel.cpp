/*
 * Drives the chapter map between levels. Start loads the stored maps, shows the current one and
 * subscribes to wins; a win then marks a node or moves on to the next chapter. A key passes
 * through ReceiveKey, KeyEffect and KeyLanded, and is added to the boss node at the last of these.
 * The panel works from currentChapter, its own copy of the profile's chapter, which may lag behind
 * until the win event arrives. Actions that need a playable map go through CurrentChapter, which
 * is nullptr once all chapters are complete.
 */
#include "screens/chapter_panel.hpp"

#include "screens/chapter_tutorial_link.hpp"
#include "screens/chapter_ui.hpp"
#include "screens/level_unit_ui.hpp"
#include "screens/skin_panel.hpp"
#include "screens/top_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/win_game_event.hpp"

#include "services/ads/ad_manager.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/scene_object.hpp"
#include "engine/trace.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"

#include <nlohmann/json.hpp>

using Zelmar::Core::EventManager;

namespace {

PlayerProfile* Profile() {
    if (!GameManager::HasInstance()) {
        return nullptr;
    }
    return GameManager::Instance().playerProfile.get();
}

// The key popup is a plain object on the map, not a panel of its own; it is
// traced as one so a reader of the trace sees every screen a player faces,
// under one name whatever its root object is called (the dimming shade).
void TraceKeyPopup(const engine::Ref<engine::SceneObject>& popup, bool shown) {
    // Compares with the popup's present state, so it has to be called before SetActive; afterwards
    // the two would match and nothing would be written.
    if (popup && popup->activeSelf() != shown) {
        engine::Trace::Write("panel", {{"name", "KeyPopup"}, {"state", shown ? "shown" : "hidden"}});
    }
}

// Gives nullptr for a missing component and also for one whose transform is not a RectTransform.
engine::RectTransform* RectOf(engine::Component* component) {
    return component ? dynamic_cast<engine::RectTransform*>(&component->transform()) : nullptr;
}

} // namespace

ChapterPanel::ChapterPanel() = default;
ChapterPanel::~ChapterPanel() = default;

void ChapterPanel::Start() {
    PlayerProfile* profile = Profile();
    if (profile) {
        currentChapter = profile->currentChapter;
    }
    // The maps read their stored state before SetInfo shows one of them.
    for (const auto& chapter : chapters) {
        if (chapter) {
            chapter->Load();
        }
    }
    SetInfo();
    if (profile && UIMainManager::HasInstance()) {
        if (TopPanel* top = UIMainManager::Instance().topPanel.Get()) {
            top->SetInfo(profile->coin);
        }
    }
    EventManager::Instance().AddListener(this, &ChapterPanel::WinGameHandle);
}

void ChapterPanel::OnDestroy() {
    // The bus outlives the game scene; nothing may reach a panel that is gone.
    EventManager::Instance().RemoveListener(this, &ChapterPanel::WinGameHandle);
}

// Chapters count from 1: chapter 1 is chapters[0]. Numbers outside the list give nullptr, and so
// can an unset entry, so callers test the result.
ChapterUI* ChapterPanel::Chapter(int number) const {
    if (number < 1 || number > static_cast<int>(chapters.size())) {
        return nullptr;
    }
    return chapters[static_cast<std::size_t>(number - 1)].Get();
}

ChapterUI* ChapterPanel::CurrentChapter() const { return IsEveryChapterComplete() ? nullptr : Chapter(currentChapter); }

// With three maps, chapter 4 is past the end and gives true.
bool ChapterPanel::IsEveryChapterComplete() const {
    if (currentChapter > static_cast<int>(chapters.size())) {
        return true;
    }
    // A map authored beyond the level tables has nothing to play either.
    if (GameManager::HasInstance()) {
        // The check for an empty level table keeps missing level data from being taken as a
        // finished game.
        if (const LevelData* levels = GameManager::Instance().levelData.get();
            levels && !levels->CurrentLevels().empty() && levels->IsEndChapter(currentChapter, 0)) {
            return true;
        }
    }
    return false;
}

// Switches all maps off first, so the map of an earlier chapter cannot stay visible under the new
// one.
void ChapterPanel::SetInfo() {
    for (const auto& chapter : chapters) {
        if (chapter) {
            chapter->gameObject().SetActive(false);
        }
    }
    Show();
    const bool allComplete = IsEveryChapterComplete();
    if (allComplete) {
        // Past the last chapter there is no map of its own: the last one
        // stays up, complete, and play has nothing left to start.
        if (!chapters.empty() && chapters.back()) {
            chapters.back()->gameObject().SetActive(true);
        }
        if (playBt) {
            playBt->SetInteractable(false);
        }
    } else if (ChapterUI* chapter = Chapter(currentChapter)) {
        chapter->gameObject().SetActive(true);
        chapter->SetInfo();
    }
    if (allCompleteInfo) {
        allCompleteInfo->SetActive(allComplete);
    }
}

void ChapterPanel::SaveChapterData() {
    for (const auto& chapter : chapters) {
        if (chapter) {
            chapter->Save();
        }
    }
}

void ChapterPanel::WinGameHandle(const WinGameEvent& /*e*/) {
    const PlayerProfile* profile = Profile();
    // The profile has already moved on when a win ends a chapter. With 1 here and 2 in the
    // profile, the panel takes over 2 and returns; going on would mark a node complete on chapter
    // 2's map, where nothing has been won. The new map appears at the next SetInfo.
    if (profile && currentChapter < profile->currentChapter) {
        // The won level ended the chapter; its map stays as it was.
        currentChapter = profile->currentChapter;
        return;
    }
    if (ChapterUI* chapter = CurrentChapter()) {
        chapter->LevelComplete();
    }
}

void ChapterPanel::RandomKey() {
    const PlayerProfile* profile = Profile();
    // No key is drawn while the profile stands at level 0 of its chapter.
    if (!profile || profile->currentLevel <= 0) {
        return;
    }
    if (ChapterUI* chapter = CurrentChapter()) {
        chapter->RandomClaimKey();
    }
}

void ChapterPanel::ReceiveKey(engine::Transform* trans) {
    // The last flight left the icon at its slot, shrunk to KEY_SLOT_SCALE and hidden, so position,
    // scale and visibility are all put back.
    if (keyIcon) {
        keyIcon->SetLocalPosition(engine::Vector3::zero());
        keyIcon->SetLocalScale(engine::Vector3::one());
        keyIcon->gameObject().SetActive(true);
    }
    if (keyPopup) {
        TraceKeyPopup(keyPopup, true);
        keyPopup->SetActive(true);
    }
    // Kept for KeyEffect, which runs later, when the popup's button is pressed.
    keyTargetPos = trans;
}

void ChapterPanel::KeyEffect() {
    if (keyPopup) {
        TraceKeyPopup(keyPopup, false);
        keyPopup->SetActive(false);
    }
    // With no icon there is no tween to finish, so the landing runs at once; otherwise the key
    // would not reach the boss node.
    if (!keyIcon) {
        KeyLanded();
        return;
    }
    engine::Tweens::Scale(*keyIcon, engine::Vector3(KEY_SLOT_SCALE, KEY_SLOT_SCALE, 1.0f), KEY_FLIGHT_SECONDS);
    // Without a target the icon moves to where it already is, and the landing still follows when
    // the tween completes. Scale and move last equally long, so the key reaches slot size as it
    // arrives.
    const engine::Vector3 slot = keyTargetPos ? keyTargetPos->position() : keyIcon->position();
    engine::Tweens::Move(*keyIcon, slot, KEY_FLIGHT_SECONDS).OnComplete([this] { KeyLanded(); });
}

void ChapterPanel::KeyLanded() {
    engine::SoundCue::Raise("key_gained");
    if (ChapterUI* chapter = CurrentChapter()) {
        chapter->AddBossKey();
    }
    if (keyIcon) {
        keyIcon->gameObject().SetActive(false);
    }
    // Comes after the key is added, so the hint points at a bag that already holds it. The
    // tutorial ignores the call once that step is done.
    ChapterTutorialLink::StartStepKey();
}

void ChapterPanel::OnClickPlay() {
    // The move tutorial's step ends even when no chapter is left to play.
    MoveTutorialLink::EndStep();
    if (ChapterUI* chapter = CurrentChapter()) {
        chapter->Play();
    }
}

void ChapterPanel::OnSkinClicked() {
    // The skin panel is opened by the code below and not from an advertisement callback, so it
    // does not depend on one being shown.
    Zelmar::Ads::AdManager::Instance().ShowInterstitialAds({});
    if (UIMainManager::HasInstance()) {
        if (SkinPanel* skins = UIMainManager::Instance().skinPanel.Get()) {
            skins->Show();
        }
    }
}

void ChapterPanel::ShowTutorial() {
    if (tut) {
        tut->gameObject().SetActive(true);
    }
}

void ChapterPanel::HideTut() {
    if (tut) {
        tut->gameObject().SetActive(false);
    }
}

engine::RectTransform* ChapterPanel::GetButtonPlay() const { return RectOf(playBt.Get()); }

// Looks at chapter 1 whatever chapter is current. The second node is levels[1], so a shorter list
// gives nullptr; ChapterTutorial points its highlight at the result.
engine::RectTransform* ChapterPanel::GetStep2Transform() const {
    const ChapterUI* first = Chapter(1);
    if (!first || first->levels.size() < 2) {
        return nullptr;
    }
    return RectOf(first->levels[1].Get());
}

engine::RectTransform* ChapterPanel::GetKeyBag() const {
    const ChapterUI* first = Chapter(1);
    return first ? first->keyBag.Get() : nullptr;
}

void ChapterPanel::UpdatePlayBtState(bool result) {
    if (playBt) {
        playBt->SetInteractable(result);
    }
}
