#include "content/screen_states.hpp"

#include "content/scenes.hpp"
#include "content/ui_screens.hpp"

#include "screens/booster_tutorial.hpp"
#include "screens/booter_selected_panel.hpp"
#include "screens/chapter_complete_panel.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/chapter_tutorial.hpp"
#include "screens/got_booster_panel.hpp"
#include "screens/level_reward_controller.hpp"
#include "screens/lose_panel.hpp"
#include "screens/main_panel.hpp"
#include "screens/move_tutorial.hpp"
#include "screens/pause_menu.hpp"
#include "screens/revive_panel.hpp"
#include "screens/settings_panel.hpp"
#include "screens/skin_panel.hpp"
#include "screens/text_keys.hpp"
#include "screens/top_panel.hpp"
#include "screens/tutorial_text.hpp"
#include "screens/ui_main_manager.hpp"
#include "screens/win_panel.hpp"

#include "gameplay/bg_manager.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/game_settings.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/level_unit_data.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/tutorial_description_data.hpp"

#include "services/remote_config/remote_config_manager.hpp"
#include "services/tracking/tracking_manager.hpp"

#include "ui/texts.hpp"

#include "engine/engine.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/ui/rect_transform.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace {

using Stored = std::vector<std::pair<std::string, int>>;

// What the states start from: a first start, or a player with the
// tutorials done, some levels won and coins to spend.
enum class Save { FirstStart, Playing };

// The level index a returning player's profile points at, in chapter 1.
constexpr int SAVED_LEVEL = 4;

const Stored& StoredValues(Save save) {
    static const Stored first;
    static const Stored playing{{"is_complete", 1}, {"step", MoveTutorial::LAST_STEP}, {"room_tut", 1}, {"key_tut", 1},
                                {"is_complete_booster_step", 1}, {"coin", 120}, {"chapter", 1}, {"level", SAVED_LEVEL}};
    return save == Save::FirstStart ? first : playing;
}

// One state: how to get into it from the state before, and back out. The
// entries run in order, so a state may build on the one before it (the
// shop's messages on the open shop) and the last of a group closes it.
struct Entry {
    std::string id;
    std::string caption;
    Save save = Save::Playing;
    std::function<void()> enter;
    std::function<void()> leave;
    bool alsoWithoutUi = false;
    // Its words name the controls: it is seen once per kind of device.
    bool byDevice = false;
};

UIMainManager& Ui() { return UIMainManager::Instance(); }

template <class T>
void ShowUi(const engine::Ref<T>& panel) {
    if (panel) {
        panel->Show();
    }
}

template <class T>
void HideUi(const engine::Ref<T>& panel) {
    if (panel) {
        panel->Hide();
    }
}

// Lets a panel's show or hide motion finish.
constexpr float MOTION_SECONDS = 1.2f;

void Open(const std::function<void()>& show) {
    show();
    ScreenStates::Seconds(MOTION_SECONDS);
}

// The progress reward as a win opens it: the win counted, the next skin's
// picture set and its cover shrinking.
void OpenRewardAfterWin() {
    if (GameManager::HasInstance() && GameManager::Instance().playerProfile) {
        GameManager::Instance().playerProfile->unlockRewardProcessValue += 1;
    }
    if (LevelRewardController* reward = Ui().levelRewardPanel.Get()) {
        reward->SetInfos();
    }
}

// The booster panel as a level start opens it, its slots filled in.
void OpenBoosters() {
    if (BooterSelectedPanel* boosters = Ui().boosterPanel.Get()) {
        boosters->SetInfos();
        if (!boosters->IsVisible()) {
            boosters->Show();
        }
    }
    ScreenStates::Seconds(MOTION_SECONDS);
}

const TutorialDescriptionData* Captions() {
    return GameManager::HasInstance() ? GameManager::Instance().tutorialDescriptionData.get() : nullptr;
}

// One entry per caption of a tutorial, typed out in full.
void AddCaptions(std::vector<Entry>& entries, const std::string& list, const std::string& over,
                 std::function<engine::Ref<TutorialText>()> caption, const std::vector<std::string>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string key = keys[i];
        entries.push_back({"caption-" + list + "-" + std::to_string(i), over + ", caption " + list + "[" + std::to_string(i) + "]",
                           Save::Playing,
                           [caption, key] {
                               if (engine::Ref<TutorialText> text = caption()) {
                                   text->SetInfo(key, false);
                                   const std::string shown = Zelmar::UI::Texts::Get(key);
                                   ScreenStates::Seconds(static_cast<float>(shown.size()) / TutorialText::CHARACTERS_PER_SECOND +
                                                         0.3f);
                               }
                           },
                           [caption] {
                               if (engine::Ref<TutorialText> text = caption()) {
                                   text->Hide();
                               }
                           },
                           false,
                           Zelmar::UI::Texts::VariesByDevice(key)});
    }
}

// The HUD over the room as a level the stored profile points at starts:
// its backdrop behind the room (set only when a level starts, so without
// this the room stands on the bare clear colour), its diamonds to find and
// its full time bar.
void SetHudLevel() {
    MainPanel* hud = Ui().mainPanel.Get();
    if (hud == nullptr) {
        return;
    }
    hud->UpdateHealth(UiScreens::HEART_COUNT);
    const LevelUnitData* level = nullptr;
    int index = 0;
    if (GameManager::HasInstance() && GameManager::Instance().levelData && GameManager::Instance().playerProfile) {
        const GameManager& manager = GameManager::Instance();
        const int chapter = manager.playerProfile->currentChapter;
        index = manager.playerProfile->currentLevel;
        if (index >= 0 && !manager.levelData->IsEndChapter(chapter, index)) {
            level = manager.levelData->GetLevel(chapter, index);
        }
    }
    if (level == nullptr) {
        hud->UpdateScore(0, 6);
        return;
    }
    if (BGManager::HasInstance()) {
        BGManager::Instance().SetInfo(level->Bg);
    }
    hud->UpdateScore(0, level->PointRequire);
    hud->SetLevel(index + 1, level->LevelType == LevelType::Boss_Level);
    if (level->LevelType == LevelType::Normal_Level) {
        hud->SetTimeBar(level->LimitTime);
    }
}

// Diamonds found in the level a loss is shown for.
constexpr int LOST_WITH_POINTS = 3;

int GoalOfSavedLevel() {
    if (!GameManager::HasInstance() || !GameManager::Instance().levelData) {
        return 0;
    }
    const LevelUnitData* level = GameManager::Instance().levelData->GetLevel(1, SAVED_LEVEL);
    return level != nullptr ? level->PointRequire : 0;
}

// The HUD as a level is won: its goal reached with time to spare. The goal.
int ShowHudWon(int chapter, int index) {
    if (!GameManager::HasInstance() || !GameManager::Instance().levelData) {
        return 0;
    }
    const LevelUnitData* level = GameManager::Instance().levelData->GetLevel(chapter, index);
    if (level == nullptr) {
        return 0;
    }
    if (MainPanel* hud = Ui().mainPanel.Get()) {
        hud->SetLevel(index + 1, false);
        hud->UpdateScore(level->PointRequire, level->PointRequire);
        hud->SetTimeBar(level->LimitTime);
        hud->UpdateTime(level->LimitTime * 2 / 3);
    }
    return level->PointRequire;
}

// The profile fields a win moves, put back once its picture is taken so the
// states after it read the saved progress again.
struct ProfileBeforeWin {
    int chapter = 1;
    int level = 0;
    int rewardProgress = 0;
};

ProfileBeforeWin& SavedBeforeWin() {
    static ProfileBeforeWin saved;
    return saved;
}

// The win panel as a won level opens it: the level recorded in the profile
// first (so the ad icon shows exactly when a win there asks for an ad), the
// HUD behind at the level's goal with time to spare, and the panel told the
// coins it pays.
void OpenWinAfter(int chapter, int index) {
    WinPanel* win = Ui().winPanel.Get();
    if (win == nullptr || !GameManager::HasInstance() || !GameManager::Instance().playerProfile ||
        !GameManager::Instance().levelData) {
        return;
    }
    const GameManager& manager = GameManager::Instance();
    PlayerProfile& profile = *manager.playerProfile;
    SavedBeforeWin() = {profile.currentChapter, profile.currentLevel, profile.unlockRewardProcessValue};
    const int goal = ShowHudWon(chapter, index);
    profile.currentChapter = chapter;
    profile.currentLevel = index + 1;
    win->SetInfo(goal);
}

void CloseWin() {
    HideUi(Ui().winPanel);
    ScreenStates::Seconds(MOTION_SECONDS);
    if (GameManager::HasInstance() && GameManager::Instance().playerProfile) {
        PlayerProfile& profile = *GameManager::Instance().playerProfile;
        profile.currentChapter = SavedBeforeWin().chapter;
        profile.currentLevel = SavedBeforeWin().level;
        profile.unlockRewardProcessValue = SavedBeforeWin().rewardProgress;
    }
    SetHudLevel();
}

PauseMenu* Menu() { return PauseMenu::HasInstance() ? &PauseMenu::Instance() : nullptr; }

// The settings panel over the menu that opened it, with its two longest
// messages: a wait for a key and a key refused. The last state closes the
// panel and the menu again.
void AddSettingsStates(std::vector<Entry>& entries, const std::string& id, const std::string& over) {
    entries.push_back({"settings-" + id, "settings panel over the " + over, Save::Playing,
                       [] {
                           if (PauseMenu* menu = Menu()) {
                               Open([menu] { menu->OpenSettings(); });
                           }
                       },
                       {}});
    entries.push_back({"settings-" + id + "-waiting", "settings panel over the " + over + ", waiting for a key",
                       Save::Playing,
                       [] {
                           if (PauseMenu* menu = Menu(); menu && menu->settingsPanel) {
                               menu->settingsPanel->BeginRebind(GameSettings::KeyAction::Right);
                           }
                       },
                       {}});
    entries.push_back({"settings-" + id + "-refused", "settings panel over the " + over + ", a key refused",
                       Save::Playing,
                       [] {
                           if (PauseMenu* menu = Menu(); menu && menu->settingsPanel) {
                               menu->settingsPanel->OnRebindControl("<Keyboard>/space", 1.0f);
                           }
                       },
                       [] {
                           if (PauseMenu* menu = Menu()) {
                               if (menu->settingsPanel) {
                                   menu->settingsPanel->CancelRebind();
                                   Open([menu] { menu->settingsPanel->Back(); });
                               }
                               Open([menu] { menu->Resume(); });
                           }
                       }});
}

// The registry. Captions come from the tutorial table of the scene just
// built, so the list is made once that scene stands.
std::vector<Entry> Entries() {
    std::vector<Entry> e;
    e.push_back({"chapter-map-first-start", "chapter map, first start", Save::FirstStart, {}, {}});
    e.push_back({"chapter-map", "chapter map", Save::Playing, {}, {}});
    e.push_back({"chapter-map-key-found", "chapter map, key found", Save::Playing,
                 // As a win's key opens it: the key itself shown over the popup.
                 [] {
                     if (ChapterPanel* map = Ui().chapterPanel.Get(); map && map->keyPopup) {
                         Open([map] { map->ReceiveKey(nullptr); });
                     }
                 },
                 [] {
                     if (ChapterPanel* map = Ui().chapterPanel.Get(); map && map->keyPopup) {
                         map->keyPopup->SetActive(false);
                         if (map->keyIcon) {
                             map->keyIcon->gameObject().SetActive(false);
                         }
                         ScreenStates::Seconds(MOTION_SECONDS);
                     }
                 }});
    const TutorialDescriptionData* captions = Captions();
    if (captions != nullptr) {
        AddCaptions(e, "chapterTutDes", "chapter map",
                    [] { return ChapterTutorial::HasInstance() ? ChapterTutorial::Instance().tutDes : engine::Ref<TutorialText>(); },
                    captions->chapterTutDes);
    }

    e.push_back({"map-menu", "map menu", Save::Playing,
                 [] {
                     if (PauseMenu* menu = Menu()) {
                         Open([menu] { menu->OpenOnMap(); });
                     }
                 },
                 {}});
    AddSettingsStates(e, "map-menu", "map menu");

    e.push_back({"shop", "shop", Save::Playing, [] { Open([] { ShowUi(Ui().skinPanel); }); }, {}});
    for (const auto& [id, key] : {std::pair{"shop-not-enough-stars", TextKeys::SHOP_NOT_ENOUGH_STARS},
                                  std::pair{"shop-skin-unlocked", TextKeys::SHOP_SKIN_UNLOCKED}}) {
        const std::string_view message = key;
        e.push_back({id, "shop, " + Zelmar::UI::Texts::Get(key), Save::Playing,
                     [message] {
                         if (SkinPanel* shop = Ui().skinPanel.Get()) {
                             shop->FlyText(Zelmar::UI::Texts::Get(message));
                             ScreenStates::Seconds(0.8f);
                         }
                     },
                     [] { ScreenStates::Seconds(2.5f); }});
    }
    // The level's screens: the map and the coin bar make way for the HUD.
    e.push_back({"hud", "HUD", Save::Playing,
                 [] {
                     HideUi(Ui().skinPanel);
                     ScreenStates::Seconds(MOTION_SECONDS);
                     HideUi(Ui().chapterPanel);
                     HideUi(Ui().topPanel);
                     SetHudLevel();
                     ScreenStates::Seconds(MOTION_SECONDS);
                 },
                 {},
                 true});
    // The pause button shows while a level plays; the menu puts it back out
    // of play at the next frame.
    e.push_back({"hud-pause-button", "HUD with the pause button", Save::Playing,
                 [] {
                     if (PauseMenu* menu = Menu(); menu && menu->pauseButton) {
                         menu->pauseButton->SetActive(true);
                     }
                 },
                 {}});
    // The coin bar drops in over the HUD when a level ends.
    e.push_back({"hud-coin-bar", "HUD with the coin bar", Save::Playing, [] { Open([] { ShowUi(Ui().topPanel); }); },
                 [] {
                     HideUi(Ui().topPanel);
                     ScreenStates::Seconds(MOTION_SECONDS);
                 }});
    e.push_back({"hud-shield", "HUD with shield and double diamonds", Save::Playing,
                 [] {
                     if (MainPanel* hud = Ui().mainPanel.Get()) {
                         hud->UpdateShieldBooster(true);
                         hud->UpdateBonusCoinBooster(true);
                     }
                     ScreenStates::Seconds(0.2f);
                 },
                 {}});
    e.push_back({"hud-boss", "HUD on a boss level", Save::Playing,
                 [] {
                     if (MainPanel* hud = Ui().mainPanel.Get()) {
                         hud->SetLevel(7, true);
                         hud->SetBossHpBar(30, 30);
                     }
                     ScreenStates::Seconds(0.2f);
                 },
                 [] {
                     SetHudLevel();
                     if (MainPanel* hud = Ui().mainPanel.Get()) {
                         hud->UpdateShieldBooster(false);
                         hud->UpdateBonusCoinBooster(false);
                     }
                 }});
    if (captions != nullptr) {
        AddCaptions(e, "tutDes", "HUD",
                    [] { return MoveTutorial::HasInstance() ? MoveTutorial::Instance().tutDes : engine::Ref<TutorialText>(); },
                    captions->tutDes);
    }

    e.push_back({"booster-panel", "booster panel", Save::Playing, OpenBoosters, {}});
    if (captions != nullptr) {
        AddCaptions(e, "boosterTutDes", "booster panel",
                    [] { return BoosterTutorial::HasInstance() ? BoosterTutorial::Instance().tutDes : engine::Ref<TutorialText>(); },
                    captions->boosterTutDes);
    }
    // The end panels open with the coin bar over the HUD.
    e.push_back({"", "", Save::Playing,
                 [] {
                     HideUi(Ui().boosterPanel);
                     ScreenStates::Seconds(MOTION_SECONDS);
                     ShowUi(Ui().topPanel);
                 },
                 {}});
    // The saved level won (past the first chapter's free multipliers, so the
    // claim asks for an ad), and the second level won (a free multiplier).
    for (bool adIcon : {true, false}) {
        const int index = adIcon ? SAVED_LEVEL : 1;
        e.push_back({std::string("win-panel-") + (adIcon ? "with-ad" : "without-ad"),
                     std::string("win panel after level 1-") + std::to_string(index + 1) + ", " + (adIcon ? "with" : "without") +
                         " the ad icon",
                     Save::Playing, [index] { Open([index] { OpenWinAfter(1, index); }); }, CloseWin});
    }
    // The saved level lost on time with a few diamonds found: the panel pays
    // them at once, the HUD behind shows them and the empty time bar.
    e.push_back({"lose-panel", "lose panel after the time ran out", Save::Playing,
                 [] {
                     Open([] {
                         if (MainPanel* hud = Ui().mainPanel.Get()) {
                             hud->UpdateScore(LOST_WITH_POINTS, GoalOfSavedLevel());
                             hud->UpdateTime(0);
                         }
                         if (LosePanel* lose = Ui().losePanel.Get()) {
                             lose->SetInfo(LOST_WITH_POINTS);
                         }
                     });
                 },
                 [] {
                     Open([] { HideUi(Ui().losePanel); });
                     SetHudLevel();
                 }});
    // The last heart lost: the level has not ended, so the coin bar is not
    // down yet.
    e.push_back({"revive-panel", "revive panel after the last heart", Save::Playing,
                 [] {
                     HideUi(Ui().topPanel);
                     if (MainPanel* hud = Ui().mainPanel.Get()) {
                         hud->UpdateHealth(0);
                         hud->UpdateScore(LOST_WITH_POINTS, GoalOfSavedLevel());
                     }
                     Open([] { ShowUi(Ui().revivePanel); });
                 },
                 [] {
                     Open([] { HideUi(Ui().revivePanel); });
                     SetHudLevel();
                     Open([] { ShowUi(Ui().topPanel); });
                 }});
    // The follow-ups of a win come after its summary, over the same HUD.
    e.push_back({"reward-panel", "reward panel after a win", Save::Playing,
                 [] {
                     ShowHudWon(1, SAVED_LEVEL);
                     Open(OpenRewardAfterWin);
                 },
                 [] { Open([] { HideUi(Ui().levelRewardPanel); }); }});
    // A win that fills the progress bar and gives a booster opens both; the
    // gift must not lie over the reward.
    e.push_back({"reward-and-gift-panels", "reward and gift panels after one win", Save::Playing,
                 [] {
                     Open([] {
                         OpenRewardAfterWin();
                         if (Ui().gotBoosterPanel) {
                             Ui().gotBoosterPanel->SetInfos(2);
                         }
                     });
                 },
                 [] {
                     Open([] { HideUi(Ui().levelRewardPanel); });
                     Open([] { HideUi(Ui().gotBoosterPanel); });
                 },
                 false,
                 true});
    e.push_back({"gift-panel", "gift panel", Save::Playing,
                 [] {
                     Open([] {
                         if (Ui().gotBoosterPanel) {
                             Ui().gotBoosterPanel->SetInfos(1);
                         }
                     });
                 },
                 [] {
                     Open([] { HideUi(Ui().gotBoosterPanel); });
                     SetHudLevel();
                 },
                 false,
                 true});
    // The celebration between a beaten boss and the next chapter's map,
    // with a two-digit chapter for the widest title.
    for (bool last : {false, true}) {
        e.push_back({std::string("chapter-celebration") + (last ? "-every-chapter" : ""),
                     std::string("chapter celebration") + (last ? ", every chapter complete" : ""), Save::Playing,
                     [last] {
                         Open([last] {
                             if (ChapterCompletePanel* celebration = Ui().chapterCompletePanel.Get()) {
                                 celebration->SetInfo(last ? 12 : 1, last);
                             }
                         });
                     },
                     [] { Open([] { HideUi(Ui().chapterCompletePanel); }); },
                     false,
                     true});
    }
    // A level under way, paused.
    e.push_back({"pause-menu", "pause menu", Save::Playing,
                 [] {
                     HideUi(Ui().topPanel);
                     ScreenStates::Seconds(MOTION_SECONDS);
                     HideUi(Ui().chapterPanel);
                     if (GameController::HasInstance()) {
                         GameController::Instance().NextLevel();
                     }
                     if (BooterSelectedPanel* boosters = Ui().boosterPanel.Get(); boosters && boosters->IsVisible()) {
                         boosters->OnSkipClicked();
                     }
                     ScreenStates::Seconds(MOTION_SECONDS);
                     if (PauseMenu* menu = Menu()) {
                         Open([menu] { menu->OpenInLevel(); });
                     }
                 },
                 {}});
    AddSettingsStates(e, "pause-menu", "pause menu");
    return e;
}

// Loads the game scene afresh with the given stored values; false when it
// cannot be built.
bool Load(Save save, int width, int height) {
    engine::Engine::Instance().Reset();
    engine::StoredSettings::Reset();
    for (const auto& [key, value] : StoredValues(save)) {
        engine::StoredSettings::SetInt(key, value);
    }
    engine::Screen::SetSize(width, height);
    Scenes::Register();
    Zelmar::Tracking::TrackingManager::Instance();
    Zelmar::RemoteConfig::RemoteConfigManager::Instance();
    if (engine::SceneManager::LoadScene(Scenes::GAMEPLAY_SCENE_INDEX) == nullptr || !UIMainManager::HasInstance()) {
        return false;
    }
    ScreenStates::Seconds(3.0f);
    return true;
}

constexpr std::array<engine::InputDeviceKind, 3> DEVICES{engine::InputDeviceKind::Touch, engine::InputDeviceKind::Keyboard,
                                                         engine::InputDeviceKind::Gamepad};

std::string DeviceWords(engine::InputDeviceKind device) {
    switch (device) {
    case engine::InputDeviceKind::Keyboard: return "at the keyboard";
    case engine::InputDeviceKind::Gamepad: return "with a controller";
    case engine::InputDeviceKind::Touch: break;
    }
    return "by touch";
}

} // namespace

void ScreenStates::Seconds(float seconds) {
    const int frames = static_cast<int>(std::ceil(seconds * 60.0f));
    for (int i = 0; i < frames; ++i) {
        engine::Engine::Instance().Tick(1.0f / 60.0f);
    }
}

void ScreenStates::Visit(int width, int height, const std::function<void(const State&)>& at,
                         const std::function<void(const std::string&)>& failed) {
    if (!Load(Save::FirstStart, width, height)) {
        failed("the game scene could not be built");
        return;
    }
    std::vector<Entry> entries = Entries();
    bool first = true;
    for (const Entry& entry : entries) {
        if (entry.save != Save::FirstStart && first) {
            // The rest play on the one scene of a returning player.
            first = false;
            if (!Load(Save::Playing, width, height)) {
                failed("the game scene could not be built");
                return;
            }
            if (!UIMainManager::HasInstance()) {
                return;
            }
        }
        if (entry.enter) {
            entry.enter();
        }
        if (!entry.id.empty()) {
            at({entry.id, entry.caption, entry.alsoWithoutUi});
        }
        if (!entry.id.empty() && entry.byDevice) {
            // The same state as a desktop or controller player sees it: the
            // labels reword themselves when the device changes.
            engine::InputSystem& input = engine::InputSystem::Instance();
            const engine::InputDeviceKind usual = input.defaultDevice();
            for (engine::InputDeviceKind device : DEVICES) {
                if (device == usual) {
                    continue;
                }
                input.SetDefaultDevice(device);
                const std::string name(engine::InputDeviceKindName(device));
                at({entry.id + "-" + name, entry.caption + ", " + DeviceWords(device), false});
            }
            input.SetDefaultDevice(usual);
        }
        if (entry.leave) {
            entry.leave();
        }
    }
}
