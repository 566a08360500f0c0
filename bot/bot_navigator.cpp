#include "bot/bot_navigator.hpp"

#include "bot/bot_census.hpp"

#include "ui/texts.hpp"

#include "screens/text_keys.hpp"

#include "screens/booter_selected_panel.hpp"
#include "screens/boss_level_ui.hpp"
#include "screens/booter_slot_controller.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/chapter_ui.hpp"
#include "screens/imposter_skin_item.hpp"
#include "screens/level_reward_controller.hpp"
#include "screens/level_unit_ui.hpp"
#include "screens/skin_panel.hpp"
#include "screens/tutorial_mask.hpp"
#include "screens/ui_main_manager.hpp"
#include "screens/win_panel.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/ads/sdk/ad_overlay_layout.hpp"
#include "services/ads/sdk/simulated_max_sdk.hpp"

#include "engine/engine.hpp"
#include "engine/input/pointer_space.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The best multiplier on the win panel's bar.
constexpr int BEST_RATIO = 5;
// After a claim that waits on an advertisement, how long before the bot
// takes "No thanks" instead.
constexpr float CLAIM_ANSWER_SECONDS = 2.5f;
// With nothing it knows on the screen for this long, the bot taps a button
// of a shown panel it has not tried yet.
constexpr float UNKNOWN_SCREEN_SECONDS = 8.0f;
// Chances of the less usual choices.
constexpr float NO_THANKS_CHANCE = 0.15f;
constexpr float AD_CHANCE = 0.3f;
constexpr float HOME_CHANCE = 0.15f;
// Frames between the bot's tap and the click it makes in the game.
constexpr float TAP_LANDING_FRAMES = 2.0f;
// How far inside a part of the win bar the needle must be to count as on it.
constexpr float NEEDLE_MARGIN = 0.2f;

UIMainManager* Screens() { return UIMainManager::HasInstance() ? &UIMainManager::Instance() : nullptr; }

bool FakeAds() {
    return Zelmar::Ads::AdManager::HasInstance() && Zelmar::Ads::AdManager::Instance().isFakeAds;
}

int Coins() {
    if (!GameManager::HasInstance() || !GameManager::Instance().playerProfile) {
        return 0;
    }
    return GameManager::Instance().playerProfile->coin;
}

bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeInHierarchy(); }

// The in-level controls and the HUD are the pilot's, never the navigator's.
bool IsPlayControl(const engine::Button& button) {
    return BotScreen::Under(button.gameObject(), "MainPanel");
}

int NumberIn(std::string_view text) {
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

void BotNavigator::SetSeed(uint32_t seed) {
    // Spread over the whole state: neighbouring seeds must not start alike.
    std::seed_seq spread{seed};
    random_.seed(spread);
}

void BotNavigator::SetSkill(float skill) { skill_ = engine::Mathf::Clamp01(skill); }

float BotNavigator::ReactionSeconds() const {
    return REACTION_SECONDS + (1.0f - skill_) * SLOW_REACTION_SECONDS;
}

float BotNavigator::SettleSeconds() const {
    return SETTLE_SECONDS + (1.0f - skill_) * SLOW_REACTION_SECONDS;
}

bool BotNavigator::Chance(float p) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < p; }

void BotNavigator::OnDisable() { tapper_.Cancel(); }

void BotNavigator::Update() {
    const float dt = engine::Time::unscaledDeltaTime;
    if (tapper_.busy()) {
        tapper_.Update();
        return;
    }
    clock_ += dt;
    sinceTap_ += dt;
    sinceChange_ += dt;
    winWaited_ += dt;
    if (WatchAdvertisement()) {
        return;
    }
    // The needle is timed frame by frame; everything else waits for the
    // bot's reaction time.
    if (UIMainManager* screens = Screens()) {
        if (WinPanel* win = screens->winPanel.Get(); win && win->IsVisible()) {
            if (HandleWinPanel(*win)) {
                return;
            }
        } else {
            winSeen_ = {};
        }
    }
    // The rest of the screen is looked at a few times a second, which is
    // all a person's eye needs and keeps long bot runs fast.
    if (++framesSinceLook_ < LOOK_EVERY_FRAMES) {
        return;
    }
    framesSinceLook_ = 0;
    // The in-level controls are the pilot's and never tapped here; they
    // only tell one screen from the next, for which being shown is enough.
    targets_ = BotScreen::TappableButtons(IsPlayControl);
    ForgetTriesWhenTheScreenChanges();
    // A new screen is looked at before it is touched, as a person would.
    if (sinceTap_ >= ReactionSeconds() && sinceChange_ >= SettleSeconds()) {
        Act();
    }
    // Objects seen may go before the next look.
    targets_.clear();
}

bool BotNavigator::WatchAdvertisement() {
    const Zelmar::Ads::SimulatedMaxSdk* sdk = Zelmar::Ads::SimulatedMaxSdk::Current();
    if (sdk == nullptr || !sdk->Overlay().visible) {
        return false;
    }
    // The advertisement covers the game: nothing under it is touched. Once
    // it has run to its end (a skippable one is watched through, or its
    // reward is lost) the bot taps its cross, in the top right corner where
    // the window draws it; headless it closes by itself.
    const Zelmar::Ads::AdOverlayState& overlay = sdk->Overlay();
    if (overlay.closeAvailable && overlay.remainingSeconds <= 0.0f && sinceTap_ >= ReactionSeconds()) {
        const Zelmar::Ads::AdOverlayLayout::Box cross = Zelmar::Ads::AdOverlayLayout::CloseButton(
            static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
        Tap(nullptr, engine::PointerSpace::ToReference({(cross.x0 + cross.x1) / 2.0f, (cross.y0 + cross.y1) / 2.0f}));
    }
    sinceChange_ = 0.0f;
    return true;
}

void BotNavigator::ForgetTriesWhenTheScreenChanges() {
    std::string key;
    for (const BotScreen::Target& t : targets_) {
        key += t.button->gameObject().name;
        key += ';';
    }
    for (const TutorialMask* m : BotCensus::Shared().masks()) {
        // Where the hole is tells one step of a tutorial from the next.
        engine::Vector2 hole;
        if (m->rt) {
            BotScreen::Centre(*m->rt, hole);
        }
        key += "hint:" + std::to_string(static_cast<int>(hole.x / 10.0f)) + "," +
               std::to_string(static_cast<int>(hole.y / 10.0f)) + ';';
    }
    if (key != screenKey_) {
        screenKey_ = std::move(key);
        tries_.clear();
        sinceChange_ = 0.0f;
    }
}

bool BotNavigator::Tried(const engine::Object& thing) const {
    const auto it = tries_.find(thing.GetInstanceID());
    return it != tries_.end() &&
           (it->second.count >= TRIES_PER_BUTTON || clock_ - it->second.at < RETRY_SECONDS);
}

void BotNavigator::Tap(const engine::Button* button, engine::Vector2 point) {
    tapper_.Tap(point);
    sinceTap_ = 0.0f;
    if (button != nullptr) {
        NoteTap(*button);
    }
}

void BotNavigator::NoteTap(const engine::Object& thing) {
    Tries& t = tries_[thing.GetInstanceID()];
    ++t.count;
    t.at = clock_;
}

bool BotNavigator::TapButton(const engine::Button& button) {
    if (Tried(button)) {
        return false;
    }
    for (const BotScreen::Target& t : targets_) {
        if (t.button == &button) {
            Tap(t.button, t.point);
            return true;
        }
    }
    return false;
}

bool BotNavigator::TapNamed(std::string_view name, std::string_view under) {
    for (const BotScreen::Target& t : targets_) {
        const engine::SceneObject& o = t.button->gameObject();
        if (o.name == name && (under.empty() || BotScreen::Under(o, under)) && !Tried(*t.button)) {
            Tap(t.button, t.point);
            return true;
        }
    }
    return false;
}

bool BotNavigator::Act() {
    if (TapHint() || HandleSkinShop() || HandlePanels() || HandleMap()) {
        return true;
    }
    // Something the bot does not know is in the way: try what a panel
    // offers rather than wait for ever.
    if (sinceTap_ < UNKNOWN_SCREEN_SECONDS) {
        return false;
    }
    for (const BotScreen::Target& t : targets_) {
        if (!IsPlayControl(*t.button) && !Tried(*t.button)) {
            Tap(t.button, t.point);
            return true;
        }
    }
    return false;
}

bool BotNavigator::TapHint() {
    for (TutorialMask* mask : BotCensus::Shared().masks()) {
        if (!mask->IsShowing()) {
            continue;
        }
        // Do what the hint points at: tap what shows through its hole (the
        // hole lets that tap through to what lies under it).
        engine::Vector2 point;
        if (mask->rt && BotScreen::Centre(*mask->rt, point)) {
            if (!Tried(*mask)) {
                BotScreen::TouchableIn(*mask->rt, point);
                Tap(nullptr, point);
                NoteTap(*mask);
                return true;
            }
            continue;
        }
        // A hint without a hole waits for a tap anywhere on it.
        for (const BotScreen::Target& t : targets_) {
            if (BotScreen::Under(t.button->gameObject(), mask->gameObject().name) && !Tried(*t.button)) {
                Tap(t.button, t.point);
                return true;
            }
        }
    }
    return false;
}

bool BotNavigator::HandleWinPanel(WinPanel& win) {
    engine::Button* claim = win.claimBt ? win.claimBt->GetComponent<engine::Button>() : nullptr;
    engine::Button* noThanks = win.noThankBt ? win.noThankBt->GetComponent<engine::Button>() : nullptr;
    BotScreen::Tap taps[2] = {{claim}, {noThanks}};
    BotScreen::TapPoints(taps, 2);
    const engine::Vector2 claimPoint = taps[0].point;
    const engine::Vector2 noThanksPoint = taps[1].point;
    const bool canClaim = taps[0].reached;
    const bool canDecline = taps[1].reached;
    if (!canClaim && !canDecline) {
        // Paying out, or a follow-up panel lies over it.
        return false;
    }
    if (winSeen_.Get() != &win && !(canClaim && canDecline)) {
        // Partly covered: what lies over it goes first.
        return false;
    }
    if (winSeen_.Get() != &win) {
        winSeen_ = &win;
        const bool free = !Shown(win.iconAds);
        winClaims_ = canClaim && (free || FakeAds()) && !Chance(NO_THANKS_CHANCE);
        // A skilled player waits for the best part of the bar; a weaker one
        // takes what comes, late.
        winTargetRatio_ = Chance(skill_) ? BEST_RATIO : 0;
        winAimDelay_ = (1.0f - skill_) * std::uniform_real_distribution<float>(0.0f, 0.3f)(random_);
        winWaited_ = 0.0f;
        winDeclined_ = false;
        needleSeen_ = false;
        if (claim != nullptr) {
            tries_.erase(claim->GetInstanceID());
        }
    }
    // An advertisement that just closed is followed by a look, as any screen.
    if (winWaited_ < ReactionSeconds() || sinceTap_ < ReactionSeconds() || sinceChange_ < ReactionSeconds()) {
        return true;
    }
    if (winDeclined_) {
        // "No thanks" is on its way out; nothing more to press.
        return true;
    }
    const bool claimTried = claim != nullptr && tries_.count(claim->GetInstanceID()) > 0;
    if (winClaims_ && canClaim && !claimTried) {
        const bool onTarget = winTargetRatio_ == 0 || NeedleWillStandOver(win, winTargetRatio_);
        if (onTarget || winWaited_ > NEEDLE_PATIENCE_SECONDS) {
            if (winAimDelay_ > 0.0f) {
                winAimDelay_ -= engine::Time::unscaledDeltaTime;
                return true;
            }
            Tap(claim, claimPoint);
            winWaited_ = 0.0f;
        }
        return true;
    }
    // Declined, or the claim's advertisement never paid: take the plain coins.
    if (claimTried && winWaited_ < CLAIM_ANSWER_SECONDS) {
        return true;
    }
    if (canDecline && !Tried(*noThanks)) {
        Tap(noThanks, noThanksPoint);
        winDeclined_ = true;
        return true;
    }
    return false;
}

bool BotNavigator::NeedleWillStandOver(const WinPanel& win, int ratio) {
    if (!win.arrow || !win.start || !(win.partDistance > 0.0f)) {
        return false;
    }
    // Where the needle stands, in bar parts, and where it will stand when
    // the tap lands: the press and the release each reach the game one
    // frame later. Aim for the middle of the part, not its edge.
    const float parts = (win.arrow->localPosition().x - win.start->localPosition().x) / win.partDistance;
    const float speed = needleSeen_ ? parts - lastNeedleParts_ : 0.0f;
    lastNeedleParts_ = parts;
    const bool known = needleSeen_;
    needleSeen_ = true;
    if (!known) {
        return false;
    }
    const float landing = parts + speed * TAP_LANDING_FRAMES;
    const float inPart = landing - std::floor(landing);
    return landing >= 0.0f && WinPanel::RatioOfPart(static_cast<int>(landing)) == ratio && inPart > NEEDLE_MARGIN &&
           inPart < 1.0f - NEEDLE_MARGIN;
}

bool BotNavigator::HandleSkinShop() {
    UIMainManager* screens = Screens();
    SkinPanel* shop = screens != nullptr ? screens->skinPanel.Get() : nullptr;
    if (shop == nullptr || !shop->IsVisible()) {
        return false;
    }
    shopDue_ = false;
    if (!shopDone_ && shopLooks_ < SHOP_LOOKS) {
        // Read the select button as a player would: "Select" wears an owned
        // skin; a price that the coins cover buys it.
        engine::Button* select = shop->selectBut.Get();
        const std::string label = shop->selectTxt ? shop->selectTxt->text() : std::string();
        const bool wearable = label == Zelmar::UI::Texts::Get(TextKeys::SHOP_SELECT);
        const bool affordable = Shown(shop->pointPriceGo) && shop->pointPriceTxt &&
                                NumberIn(shop->pointPriceTxt->text()) >= 0 &&
                                NumberIn(shop->pointPriceTxt->text()) <= Coins();
        if (select != nullptr && (wearable || affordable) && TapButton(*select)) {
            shopDone_ = true;
            return true;
        }
        // Look at another skin.
        std::vector<const BotScreen::Target*> cells;
        for (const BotScreen::Target& t : targets_) {
            if (t.button->gameObject().GetComponent<ImposterSkinItem>() != nullptr && !Tried(*t.button)) {
                cells.push_back(&t);
            }
        }
        if (!cells.empty()) {
            const BotScreen::Target* cell =
                cells[std::uniform_int_distribution<size_t>(0, cells.size() - 1)(random_)];
            Tap(cell->button, cell->point);
            ++shopLooks_;
            return true;
        }
    }
    return TapNamed("BackButton", "SkinPanel");
}

bool BotNavigator::HandlePanels() {
    UIMainManager* screens = Screens();
    if (screens == nullptr) {
        return false;
    }
    if (BooterSelectedPanel* boosters = screens->boosterPanel.Get(); boosters && boosters->IsVisible()) {
        for (const engine::Ref<BooterSlotController>& slot : boosters->slotBooster) {
            if (!slot || slot->AlreadyUseStatus() || !slot->useBooster) {
                continue;
            }
            // A booster in stock is used; an empty slot now and then for an
            // advertisement, when advertisements pay at once.
            const bool use = !slot->needAds || (FakeAds() && Chance(AD_CHANCE));
            if (use && TapButton(*slot->useBooster)) {
                return true;
            }
        }
        if (TapNamed("SkipButton", "BoosterPanel")) {
            return true;
        }
    }
    if (TapNamed("ReviveButton", "RevivePanel")) {
        return true;
    }
    if (Chance(HOME_CHANCE) && TapNamed("HomeButton", "LosePanel")) {
        return true;
    }
    if (TapNamed("RestartButton", "LosePanel") || TapNamed("HomeButton", "LosePanel")) {
        return true;
    }
    if (LevelRewardController* reward = screens->levelRewardPanel.Get(); reward && reward->IsVisible()) {
        const bool claimPays = !Shown(reward->requireAds) || FakeAds();
        if ((claimPays && TapNamed("ClaimButton", "LevelRewardPanel")) ||
            TapNamed("ContinueButton", "LevelRewardPanel") || TapNamed("SkipButton", "LevelRewardPanel") ||
            TapNamed("ClaimButton", "LevelRewardPanel")) {
            return true;
        }
    }
    return TapNamed("TapToContinue") || TapNamed("KeyPopupButton");
}

bool BotNavigator::HandleMap() {
    UIMainManager* screens = Screens();
    ChapterPanel* map = screens != nullptr ? screens->chapterPanel.Get() : nullptr;
    const bool onMap = map != nullptr && map->IsVisible();
    if (onMap && !onMap_) {
        ++mapVisits_;
        shopDue_ = mapVisits_ % SHOP_VISIT_EVERY == 0;
        shopDone_ = false;
        shopLooks_ = 0;
    }
    onMap_ = onMap;
    if (!onMap) {
        return false;
    }
    if (map->IsEveryChapterComplete()) {
        // Past the last chapter the map stays as it is: nothing is left to
        // play, and nothing on it needs a tap.
        return true;
    }
    if (shopDue_ && TapNamed("SkinButton", "ChapterPanel")) {
        shopDue_ = false;
        return true;
    }
    if (map->playBt && TapButton(*map->playBt)) {
        return true;
    }
    ChapterUI* chapter = map->CurrentChapter();
    if (chapter == nullptr) {
        return false;
    }
    // Play is off: the avatar stands on a finished node; walk to the next.
    bool allDone = true;
    for (const engine::Ref<LevelUnitUI>& node : chapter->levels) {
        if (!node || node->isComplete) {
            continue;
        }
        allDone = false;
        if (node->isConnected(chapter->currentLevel.Get()) && node->stepButton && TapButton(*node->stepButton)) {
            return true;
        }
    }
    // Every node done: the boss is next, once its keys are in.
    if (allDone && chapter->bossLevel) {
        if (engine::Button* boss = chapter->bossLevel->gameObject().GetComponent<engine::Button>()) {
            return TapButton(*boss);
        }
    }
    return false;
}
