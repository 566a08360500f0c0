/*
 * Opens a menu over a running level or over the chapter map and carries out its buttons. mode_
 * records which of the two is open: Show sets it and, for a level, stops time and dims the music,
 * and Close undoes both before marking the menu closed. Opening passes through CanPauseLevel or
 * CanOpenOnMap, which ask SomethingElseOpen whether another panel or an input capture is in the
 * way. Update handles the pause button and the keys, and RestartLevel and BackToMap call Close
 * before they leave the level. The advertisement and banner rules come from LosePanel.
 */
#include "screens/pause_menu.hpp"

#include "screens/booter_selected_panel.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/got_booster_panel.hpp"
#include "screens/level_reward_controller.hpp"
#include "screens/lose_panel.hpp"
#include "screens/revive_panel.hpp"
#include "screens/settings_panel.hpp"
#include "screens/skin_panel.hpp"
#include "screens/text_keys.hpp"
#include "screens/top_panel.hpp"
#include "screens/ui_main_manager.hpp"
#include "screens/win_panel.hpp"

#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/game_settings.hpp"
#include "gameplay/player_profile.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/ads/banner_pos.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_parameters.hpp"

#include "ui/localized_text.hpp"
#include "ui/ui_panel.hpp"

#include "engine/application.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/control_path.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

using Zelmar::RemoteConfig::RemoteConfigManager;
using Zelmar::RemoteConfig::RemoteConfigParameters;

template <class T>
bool Visible(const engine::Ref<T>& panel) {
    const T* p = panel.Get();
    return p && p->IsVisible();
}

// Skips the call when nothing changes, since Update comes through here every frame.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

// Gives nullptr for an object whose transform is not a RectTransform; ArrangeButtons then leaves
// its position as it is.
engine::RectTransform* RectOf(engine::SceneObject& object) {
    return dynamic_cast<engine::RectTransform*>(&object.transform());
}

} // namespace

PauseMenu::PauseMenu() = default;
PauseMenu::~PauseMenu() = default;

bool PauseMenu::SomethingElseOpen(bool onMap) const {
    // A full-screen advertisement holds the input.
    if (engine::InputSystem::Instance().capture() != nullptr) {
        return true;
    }
    if (!UIMainManager::HasInstance()) {
        return false;
    }
    const UIMainManager& ui = UIMainManager::Instance();
    if (Visible(ui.winPanel) || Visible(ui.losePanel) || Visible(ui.revivePanel) || Visible(ui.boosterPanel) ||
        Visible(ui.gotBoosterPanel) || Visible(ui.levelRewardPanel) || Visible(ui.skinPanel)) {
        return true;
    }
    const ChapterPanel* map = ui.chapterPanel.Get();
    // On the map, a missing or hidden chapter panel counts as blocked, because there is no map to
    // open over, and so does the key popup. In a level the test turns round: a visible map blocks.
    if (onMap) {
        return map == nullptr || !map->IsVisible() || (map->keyPopup && map->keyPopup->activeInHierarchy());
    }
    return map != nullptr && map->IsVisible();
}

bool PauseMenu::CanPauseLevel() const {
    return GameController::HasInstance() && GameController::Instance().LevelInPlay() && !SomethingElseOpen(false);
}

bool PauseMenu::CanOpenOnMap() const {
    const bool inLevel = GameController::HasInstance() && GameController::Instance().LevelInPlay();
    return !inLevel && !SomethingElseOpen(true);
}

// At most one of the two opens: the first needs a level in play and the second needs none, and the
// second is not tried once the first succeeds.
bool PauseMenu::Open() {
    return OpenInLevel() || OpenOnMap();
}

bool PauseMenu::OpenInLevel() {
    if (IsOpen() || !CanPauseLevel()) {
        return false;
    }
    Show(Mode::Level);
    return true;
}

bool PauseMenu::OpenOnMap() {
    if (IsOpen() || !CanOpenOnMap()) {
        return false;
    }
    Show(Mode::Map);
    return true;
}

void PauseMenu::Show(Mode mode) {
    mode_ = mode;
    const bool level = mode == Mode::Level;
    if (level) {
        engine::Time::paused = true;
        engine::AudioSystem::Instance().SetMusicDim(MUSIC_DIM);
    }
    Zelmar::UI::LocalizedText::Set(title.Get(), level ? TextKeys::PAUSE_TITLE : TextKeys::PAUSE_MAP_TITLE);
    Zelmar::UI::LocalizedText::Set(resumeLabel.Get(), level ? TextKeys::PAUSE_RESUME : TextKeys::PAUSE_CLOSE);
    ArrangeButtons(level);
    SetShown(pauseButton, false);
    if (Zelmar::UI::UIPanel* panel = menuPanel.Get()) {
        panel->Show(false);
    }
}

void PauseMenu::ArrangeButtons(bool level) {
    const std::vector<engine::Ref<engine::SceneObject>*> buttons = {&resumeBt, &settingsBt, &restartBt, &mapBt,
                                                                    &quitBt};
    // The laid-out positions are read once, before the first rearrangement; reading them on a
    // later opening would take moved buttons for the original layout.
    if (slots_.empty()) {
        for (const engine::Ref<engine::SceneObject>* b : buttons) {
            const engine::RectTransform* rect = *b ? RectOf(**b) : nullptr;
            slots_.push_back(rect != nullptr ? rect->anchoredPosition() : engine::Vector2{});
        }
        fullPlateHeight_ = plate ? plate->sizeDelta().y : 0.0f;
    }
    size_t shown = 0;
    // Shown buttons fill the slots from the top without gaps. On the map, resumeBt, settingsBt and
    // quitBt take slots 0, 1 and 2, so quitBt moves up from slot 4.
    for (size_t i = 0; i < buttons.size(); ++i) {
        const engine::Ref<engine::SceneObject>& b = *buttons[i];
        const bool show = level || (b != restartBt && b != mapBt);
        SetShown(b, show);
        if (engine::RectTransform* rect = b ? RectOf(*b) : nullptr; rect && show) {
            rect->SetAnchoredPosition(slots_[shown++]);
        }
    }
    // The plate loses one row for each button not shown: with rows 100 apart, a full height of 700
    // and two hidden, it becomes 500. The sum starts from the stored full height, so repeated
    // openings do not shrink it further.
    if (engine::RectTransform* p = plate.Get(); p && slots_.size() >= 2) {
        const float pitch = slots_[0].y - slots_[1].y;
        const float hidden = static_cast<float>(buttons.size() - shown);
        p->SetSizeDelta({p->sizeDelta().x, fullPlateHeight_ - hidden * pitch});
    }
}

void PauseMenu::Close() {
    // Settings lie over the menu, so they go first and are not left on screen without it.
    if (SettingsPanel* settings = settingsPanel.Get(); settings && settings->IsVisible()) {
        settings->Back();
    }
    if (Zelmar::UI::UIPanel* panel = menuPanel.Get(); panel && panel->isVisible) {
        panel->Hide(false, panel->disableWhenHidden);
    }
    // A menu over the map did not stop time, so there is nothing to restore for it. mode_ must
    // still hold the old mode here, which is why it is cleared last.
    if (mode_ == Mode::Level) {
        engine::Time::paused = false;
        engine::AudioSystem::Instance().SetMusicDim(1.0f);
    }
    mode_ = Mode::Closed;
}

void PauseMenu::Resume() {
    if (IsOpen()) {
        Close();
    }
}

void PauseMenu::OpenSettings() {
    if (!IsOpen()) {
        return;
    }
    if (SettingsPanel* settings = settingsPanel.Get()) {
        settings->Open();
    }
}

void PauseMenu::RestartLevel() {
    if (mode_ != Mode::Level) {
        return;
    }
    // Time runs again first: the level's end and the new start are the
    // game's own steps, which take their time.
    Close();
    // On a refusal the menu is already closed, and neither the banner nor the advertisement is
    // touched.
    if (!GameManager::Instance().LeaveLevel()) {
        return;
    }
    if (LosePanel::BannerOnlyOutsideLevels()) {
        Zelmar::Ads::AdManager::Instance().HideBanner(Zelmar::Ads::BannerPos::Bottom);
    }
    if (LosePanel::IsEarlyForInter()) {
        GameController::Instance().RestartLevel();
        return;
    }
    Zelmar::Ads::AdManager::Instance().ShowInterstitialAds([] {
        // The controller may be gone by the time the advertisement ends, so it is checked before
        // the restart.
        if (GameController::HasInstance()) {
            GameController::Instance().RestartLevel();
        }
        engine::Log::Info("show ads inter");
    });
}

void PauseMenu::BackToMap() {
    if (mode_ != Mode::Level) {
        return;
    }
    Close();
    if (!GameManager::Instance().LeaveLevel()) {
        return;
    }
    // The map and the top panel are set up before the advertisement is asked for, and nothing
    // waits on it, so the way back does not depend on one being shown.
    UIMainManager& ui = UIMainManager::Instance();
    if (ChapterPanel* chapter = ui.chapterPanel.Get()) {
        chapter->SetInfo();
    }
    if (TopPanel* top = ui.topPanel.Get()) {
        top->Show();
    }
    if (!LosePanel::IsEarlyForInter()) {
        Zelmar::Ads::AdManager::Instance().ShowInterstitialAds({});
        engine::Log::Info("show ads inter");
    }
    if (LosePanel::BannerOnlyOutsideLevels()) {
        Zelmar::Ads::AdManager::Instance().ShowBanner(Zelmar::Ads::BannerPos::Bottom);
    }
}

void PauseMenu::QuitGame() {
    // The run loop saves once every behaviour has heard of the quit.
    engine::Application::Quit();
}

// The checks go from the top layer down: settings, then this menu, then another panel's way back,
// and last opening the menu. With settings open over a paused level, the first press goes back
// from the settings and the next one resumes the level.
void PauseMenu::OnPauseKey() {
    // Keys reach the focus first: Esc (or east) that a panel's way back
    // took this frame (Resume, the settings' Back, another panel's close)
    // has done its work.
    engine::FocusNavigator& focus = engine::FocusNavigator::Instance();
    if (focus.backTakenThisFrame()) {
        return;
    }
    if (SettingsPanel* settings = settingsPanel.Get(); settings && settings->IsVisible()) {
        // The key that cancelled a rebinding is the rebinding's.
        if (!settings->UsedPauseKeyThisFrame()) {
            settings->Back();
        }
        return;
    }
    if (IsOpen()) {
        Resume();
        return;
    }
    // A panel on screen with its own way back keeps the key.
    if (focus.HasBackAction()) {
        return;
    }
    Open();
}

void PauseMenu::Update() {
    // Decided anew every frame, so the button goes as soon as a panel or an advertisement covers
    // the level and returns once it is clear.
    SetShown(pauseButton, !IsOpen() && CanPauseLevel());
    // A level that stopped being played under the menu (it cannot while
    // time stands still, but a test may end it) takes the menu with it.
    if (mode_ == Mode::Level && !(GameController::HasInstance() && GameController::Instance().LevelInPlay())) {
        Close();
    }
    if (engine::InputSystem::Instance().capture() != nullptr) {
        return;
    }
    // Resolved once: this runs every frame, and a path is parsed each time
    // it is looked up by name.
    static const engine::ControlRef pauseKey = engine::ControlPath::Resolve(GameSettings::PAUSE_KEY);
    static const engine::ControlRef gamepadPause = engine::ControlPath::Resolve(GAMEPAD_PAUSE);
    const engine::InputState& input = engine::InputState::Current();
    if (input.WasPressedThisFrame(pauseKey) || input.WasPressedThisFrame(gamepadPause)) {
        OnPauseKey();
    }
}

void PauseMenu::OnApplicationPause(bool paused) {
    // The player comes back to the menu, not to a level that runs on.
    if (paused) {
        // OpenInLevel makes its own checks, so nothing happens if the menu is already open, no
        // level is in play or another panel is up.
        OpenInLevel();
    }
}

// The time and music settings are global and outlive this object, so a menu destroyed over a
// paused level has to give them back, or the next scene would start with time stopped. It does not
// go through Close, which also works on the panels, and those may be going away too.
void PauseMenu::OnDestroy() {
    if (mode_ == Mode::Level) {
        engine::Time::paused = false;
        engine::AudioSystem::Instance().SetMusicDim(1.0f);
    }
    mode_ = Mode::Closed;
}
