/*
 * Drives the skin shop through a running engine and checks that the panel, its grid, the preview
 * model and the player's profile agree. The fixture fills the game manager with a four-skin table
 * and a fresh profile, puts a fake advertisement network behind the ad manager, then builds the
 * preview before the panel. A test opens the panel, selects a skin and presses the button, ending
 * a requested advertisement by hand where one is needed. Results are read back from the profile,
 * the cells, the button and the floating messages. Nothing moves between calls unless frames are
 * run, so tests wait explicitly for animations.
 */
#include "screens_fixture.hpp"

#include "content/skin_panel_screen.hpp"
#include "content/skin_preview_screen.hpp"
#include "content/ui_screens.hpp"

#include "screens/fly_ui_text.hpp"
#include "screens/imposter_item_click_event.hpp"
#include "screens/imposter_skin_item.hpp"
#include "screens/skin_panel.hpp"
#include "screens/skin_preview_changed_event.hpp"
#include "screens/skin_preview_scene.hpp"

#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/player_outfit.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/raw_skin_data.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/ads/applovin_module.hpp"
#include "services/fake_max_sdk.hpp"

#include "core/event_manager.hpp"
#include "core/pool/fast_pool_manager.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/resources.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_view.hpp"
#include "engine/ui/grid_view_item.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/canvas_draw_order.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw_item.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Zelmar::Ads::AdManager;
using Zelmar::Ads::AdsType;
using Zelmar::Ads::ApplovinModule;

// Two free skins, one sold for coins and one for advertisements, so each way to get a skin is
// covered. RED is the one worn at the start of a test; YELLOW is owned but not worn.
constexpr ImposterSkinType RED = ImposterSkinType::Red;
constexpr ImposterSkinType YELLOW = ImposterSkinType::Yellow;
constexpr ImposterSkinType BOUGHT = ImposterSkinType::RedAstronaut; // 500 coins
constexpr ImposterSkinType WATCHED = ImposterSkinType::YellowCaptain; // 3 advertisements

class SkinPanelTest : public ScreensTest {
protected:
    // The order matters: the tables and profile come first, then the templates and pool, then the
    // ad manager on the fake network, and the screens last, since they work with all of these.
    void SetUp() override {
        ScreensTest::SetUp();
        GameManager& gm = GameManager::Instance();
        auto raw = std::make_shared<RawSkinData>();
        // The row order is also the cell order in the grid: Cell(0) is RED, Cell(1) YELLOW,
        // Cell(2) BOUGHT and Cell(3) WATCHED. Reordering or adding rows changes what the
        // index-based tests look at, as well as the expected total of 4.
        raw->rawSkins = {{RED, BuyMethodType::Free, 0},
                         {YELLOW, BuyMethodType::Free, 0},
                         {BOUGHT, BuyMethodType::Point, 500},
                         {WATCHED, BuyMethodType::Ads, 3}};
        gm.rawSkinData = raw;
        // The game manager owns the new profile; the fixture keeps only a plain pointer to it.
        // Replacing the manager's profile later in a test would leave that pointer dangling.
        gm.playerProfile = std::make_unique<PlayerProfile>(*gm.levelData, *raw);
        profile = gm.playerProfile.get();
        // Each balance sent to the display is recorded, so a test can tell a purchase that updates
        // the display from one that only changes the stored coins.
        profile->SetCoinDisplay([this](int coin) { shownCoins.push_back(coin); });

        SpriteCollection& sprites = *gm.spriteCollection;
        sprites.skinItemBg = "skin_item_bg";
        sprites.usedSkinItemBg = "skin_item_bg_used";
        sprites.imposterSkins = {"skin_red", "skin_yellow", "skin_red_astronaut", "skin_yellow_captain"};
        sprites.greenButtonBg = "button_green";
        sprites.yellowButtonBg = "button_yellow";
        sprites.greyButtonBg = "button_grey";

        // Registration has to come before the load below, which looks up the floating message's
        // template by name.
        UiScreens::RegisterTemplates();
        auto pool = std::make_shared<ObjectPool>();
        pool->flyTxtUI = engine::Resources::LoadTemplate(UiScreens::FLY_TEXT_TEMPLATE);
        gm.objectPool = pool;
        engine::SceneObject::Create("Pools")->AddComponent<Zelmar::Core::Runtime::Pool::FastPoolManager>();

        // A network whose rewarded advertisement is always ready; the test
        // decides whether it is watched to the reward.
        ApplovinModule::SetSdkFactory([this] {
            // The pointer is taken before ownership passes to the caller. It stays null until the
            // factory is run, and is usable only while the receiver keeps the object alive.
            auto made = std::make_unique<adstest::FakeMaxSdk>();
            sdk = made.get();
            return made;
        });
        AdManager::SetFakeAdsOverride(std::nullopt);
        // The game manager's wake made one on the default network already.
        if (AdManager::HasInstance()) {
            // The manager already made has not used the factory set above, so it is removed. The
            // frame lets the removal take effect before a new instance is asked for.
            engine::Destroy(&AdManager::Instance().gameObject());
            Frames(1);
        }
        engine::Resources::RegisterTemplate({"AdManger", [](engine::SceneObject& root) {
                                                 auto& m = root.AddComponent<AdManager>();
                                                 m.AndroidUnitId = {{AdsType::Rewarded, "rewarded"},
                                                                    {AdsType::Interstitial, "inter"}};
                                             }});
        // Called for its effect alone: asking for the instance creates it now, with the fake
        // network's factory and the template above both in place.
        AdManager::Instance();

        preview = SkinPreviewScreen::Build();
        auto& controller = engine::SceneObject::Create("GameController")->AddComponent<GameController>();
        // The controller is handed the preview's object before the panel is built, so the preview
        // must exist first.
        controller.skinPreviewScene = &preview->gameObject();
        panel = SkinPanelScreen::Build(canvas->transform());
        Frames(1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null network.
        ASSERT_NE(sdk, nullptr);
        // One test watches three advertisements in a row, so readiness must outlast a single
        // showing.
        sdk->alwaysReady = true;
        sdk->ready[AdsType::Rewarded] = true;
    }
    // The factory captures this fixture, so it is cleared before the fixture is destroyed;
    // otherwise a later test could call into a dead object.
    void TearDown() override {
        ApplovinModule::SetSdkFactory({});
        ScreensTest::TearDown();
    }

    // Half a second lets the opening animation run, so tests start from a settled panel.
    void Open() {
        panel->Show();
        RealSeconds(0.5f);
    }
    void Press() { panel->selectBut->Press(); }
    // Watches the advertisement just requested, to the reward or not.
    void FinishAd(bool rewarded) {
        // The reward is reported before the advertisement closes. Closing alone stands for a
        // viewer who left early, and must earn nothing.
        if (rewarded) {
            sdk->FireReward();
        }
        sdk->FireHidden(AdsType::Rewarded);
    }
    // Returns a reference into the profile, so each call reads the skin's state as it is at that
    // moment.
    const SkinInfo& Info(ImposterSkinType skin) const { return profile->skinProfile.GetSkinInfo(skin); }
    // The floating messages shown over the preview, oldest first.
    std::vector<std::string> FlyTexts() const {
        // Messages hang under the preview area beside other children, so only active ones carrying
        // a FlyUIText are taken. Comparing the whole list also catches a message shown twice.
        std::vector<std::string> texts;
        engine::Transform& area = *panel->previewSkin;
        for (int i = 0; i < area.childCount(); ++i) {
            auto* fly = area.GetChild(i)->gameObject().GetComponent<FlyUIText>();
            if (fly != nullptr && fly->gameObject().activeSelf()) {
                texts.push_back(fly->flyTxt->text());
            }
        }
        return texts;
    }
    // The index is the item's place in the table, and the item must be among those the grid
    // currently shows. The check is an EXPECT because GoogleTest's fatal assertions can be used
    // only in functions returning void.
    ImposterSkinItem& Cell(int index) const {
        engine::GridViewItem* cell = panel->mLoopGridView->GetShownItemByItemIndex(index);
        EXPECT_NE(cell, nullptr) << "cell " << index;
        return *cell->gameObject().GetComponent<ImposterSkinItem>();
    }
    // A hidden label reads as an empty string, so comparing with "Selected" or "Select" checks
    // both the wording and that the label is on show.
    std::string ButtonText() const { return panel->selectTxt->gameObject().activeSelf() ? panel->selectTxt->text() : ""; }

    PlayerProfile* profile = nullptr;
    std::vector<int> shownCoins;
    adstest::FakeMaxSdk* sdk = nullptr;
    SkinPreviewScene* preview = nullptr;
    SkinPanel* panel = nullptr;
};

TEST_F(SkinPanelTest, ModelIsHiddenUntilTheShopOpens) {
    EXPECT_FALSE(preview->gameObject().activeSelf());
    EXPECT_EQ(panel->TotalItemCount(), 4);
    Open();
    EXPECT_TRUE(preview->gameObject().activeSelf());
}

// The controller alone: from Select down into the grid, along a row to a
// tile that previews its skin, and the east button closes the shop.
TEST_F(SkinPanelTest, TheControllerPicksATileAndBacksOutOfTheShop) {
    Open();
    // The control is held for one frame and released for one, so the next call counts as a new
    // press rather than a continued hold.
    auto press = [this](const char* control) {
        engine::InputDevices::Press(control);
        Frames(1);
        engine::InputDevices::Release(control);
        Frames(1);
    };
    auto focused = [] {
        const engine::Button* b = engine::FocusNavigator::Instance().focused();
        return b != nullptr ? b->gameObject().name : std::string();
    };
    press("<Gamepad>/dpad/down"); // shows the focus, on Select
    EXPECT_EQ(focused(), panel->selectBut->gameObject().name);
    // Down into the row of tiles; each step right is the next skin along it,
    // round to the first after the last. The worn red tile, selected
    // already, cannot be pressed, so it is passed over.
    press("<Gamepad>/dpad/down");
    // Gives no value when the focus is on nothing or on a button that is not a tile, so a step
    // that leaves the grid fails the assertion in the loop.
    auto focusedSkin = [] {
        const engine::Button* tile = engine::FocusNavigator::Instance().focused();
        const auto* item = tile != nullptr ? tile->GetComponent<ImposterSkinItem>() : nullptr;
        return item != nullptr ? std::optional<ImposterSkinType>(item->itemData.skinType) : std::nullopt;
    };
    std::vector<ImposterSkinType> seen;
    // Four tiles less the worn one leaves three stops. Each pass records the tile and then moves
    // right, so after the third move the focus should be back on the first one recorded.
    for (int i = 0; i < 3; ++i) {
        const std::optional<ImposterSkinType> skin = focusedSkin();
        ASSERT_TRUE(skin.has_value()) << "step " << i;
        seen.push_back(*skin);
        press("<Gamepad>/dpad/right");
    }
    EXPECT_EQ(focusedSkin(), seen.front());
    // Which tile gets the focus first is left open; only the set of three is fixed. The expected
    // list must therefore be in ascending order of the enum's values.
    std::vector<ImposterSkinType> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<ImposterSkinType>{YELLOW, BOUGHT, WATCHED}));
    // Pressing a tile previews its skin.
    press("<Gamepad>/buttonSouth");
    EXPECT_EQ(preview->playerOutfit->curSkin, seen.front());
    press("<Gamepad>/buttonEast");
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(SkinPanelTest, OpeningPreviewsTheWornSkinWhateverWasPreviewedLast) {
    Open();
    // Selecting only previews: BOUGHT is neither paid for nor worn, so the profile still has RED
    // on when the shop is opened again.
    panel->ChangeSelectedSkin(BOUGHT);
    EXPECT_EQ(preview->playerOutfit->curSkin, BOUGHT);
    panel->Hide();
    RealSeconds(0.5f);
    Open();
    EXPECT_EQ(panel->selectedSkin, RED);
    EXPECT_EQ(ButtonText(), "Selected");
    EXPECT_EQ(panel->selectButBg->sprite(), "button_grey");
    EXPECT_EQ(preview->playerOutfit->curSkin, RED);
}

TEST_F(SkinPanelTest, ClosingDeactivatesTheModelWhenTheHideAnimationEnds) {
    Open();
    // The turning animation targets this transform. The reference stays good after closing because
    // the model is deactivated, not destroyed.
    const engine::Transform& stand = preview->playerOutfit->transform();
    EXPECT_TRUE(engine::Tweens::IsTweeningTarget(&stand));
    panel->Hide();
    Frames(1);
    EXPECT_TRUE(preview->gameObject().activeSelf()) << "still on show while the panel fades";
    RealSeconds(0.5f);
    EXPECT_FALSE(preview->gameObject().activeSelf());
    EXPECT_FALSE(engine::Tweens::IsTweeningTarget(&stand)) << "the turn stops with the model";
}

// A starting balance, whether it should pay for the 500-coin skin, and the one message the press
// should bring up.
struct CoinCase {
    int coins;
    bool bought;
    const char* message;
};

class SkinPanelCoinTest : public SkinPanelTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(SkinPanelCoinTest, BuyingForCoins) {
    const CoinCase c = GetParam();
    profile->coin = c.coins;
    Open();
    panel->ChangeSelectedSkin(BOUGHT);
    ASSERT_TRUE(panel->pointPriceGo->activeSelf());
    EXPECT_EQ(panel->pointPriceTxt->text(), "500");
    EXPECT_EQ(panel->selectButBg->sprite(), "button_green");
    Press();
    EXPECT_EQ(FlyTexts(), std::vector<std::string>{c.message});
    if (c.bought) {
        // The expected 0 is 500 - 500 and holds because the only buying case starts with exactly
        // the price. A case with more coins would need the remainder worked out here and in the
        // next line.
        EXPECT_EQ(profile->coin, 0);
        EXPECT_EQ(shownCoins, std::vector<int>{0}) << "the top bar shows the new balance";
        EXPECT_EQ(Info(BOUGHT).state, ItemState::Used);
        EXPECT_EQ(Info(RED).state, ItemState::Unlock);
        EXPECT_EQ(profile->skinProfile.currentSkin, BOUGHT);
        EXPECT_EQ(ButtonText(), "Selected");
        EXPECT_FALSE(panel->pointPriceGo->activeSelf());
    } else {
        EXPECT_EQ(profile->coin, c.coins);
        EXPECT_TRUE(shownCoins.empty());
        EXPECT_EQ(Info(BOUGHT).state, ItemState::Lock);
        EXPECT_EQ(profile->skinProfile.currentSkin, RED);
        EXPECT_TRUE(panel->pointPriceGo->activeSelf());
    }
}

// The price is 500, so 499 is one coin short and 500 is just enough, which pins the comparison to
// include equality. 0 covers an empty purse.
INSTANTIATE_TEST_SUITE_P(Balances, SkinPanelCoinTest,
                         ::testing::Values(CoinCase{499, false, "Not Enough Stars"},
                                           CoinCase{500, true, "Skin Unlocked"},
                                           CoinCase{0, false, "Not Enough Stars"}));

TEST_F(SkinPanelTest, AdvertisementsCountTowardTheSkinAndTheLastOneUnlocksIt) {
    Open();
    panel->ChangeSelectedSkin(WATCHED);
    ASSERT_TRUE(panel->adsGo->activeSelf());
    EXPECT_EQ(panel->selectButBg->sprite(), "button_yellow");
    EXPECT_EQ(panel->adsTxt->text(), "0/3");
    // The first two advertisements move the count from 0/3 to 1/3 and 2/3 and leave the skin
    // locked, with no message. The third reaches the required 3, and unlocks and wears the skin in
    // one step.
    for (const char* expected : {"1/3", "2/3"}) {
        Press();
        FinishAd(true);
        EXPECT_EQ(panel->adsTxt->text(), expected);
        EXPECT_EQ(Info(WATCHED).state, ItemState::Lock);
    }
    EXPECT_TRUE(FlyTexts().empty());
    Press();
    FinishAd(true);
    EXPECT_EQ(Info(WATCHED).state, ItemState::Used);
    EXPECT_EQ(Info(WATCHED).progressValue, 3);
    EXPECT_EQ(profile->skinProfile.currentSkin, WATCHED);
    EXPECT_EQ(FlyTexts(), std::vector<std::string>{"Skin Unlocked"});
    EXPECT_EQ(ButtonText(), "Selected");
    EXPECT_FALSE(panel->adsGo->activeSelf());
    EXPECT_EQ(preview->playerOutfit->curSkin, WATCHED);
}

TEST_F(SkinPanelTest, AdvertisementLeftEarlyCountsNothing) {
    Open();
    panel->ChangeSelectedSkin(WATCHED);
    Press();
    FinishAd(false);
    EXPECT_EQ(panel->adsTxt->text(), "0/3");
    EXPECT_EQ(Info(WATCHED).progressValue, 0);
    EXPECT_EQ(Info(WATCHED).state, ItemState::Lock);
}

TEST_F(SkinPanelTest, WearingAnOwnedSkinChangesTheProfileAndThePreview) {
    Open();
    panel->ChangeSelectedSkin(YELLOW);
    EXPECT_EQ(ButtonText(), "Select");
    EXPECT_EQ(panel->selectButBg->sprite(), "button_green");
    Press();
    EXPECT_EQ(profile->skinProfile.currentSkin, YELLOW);
    EXPECT_EQ(Info(YELLOW).state, ItemState::Used);
    EXPECT_EQ(Info(RED).state, ItemState::Unlock);
    EXPECT_EQ(ButtonText(), "Selected");
    EXPECT_EQ(panel->selectButBg->sprite(), "button_grey");
    EXPECT_EQ(preview->playerOutfit->curSkin, YELLOW);
    // The panel's own item data must follow the profile for both skins involved: the one put on
    // and the one taken off.
    EXPECT_EQ(panel->GetItemDataById(YELLOW)->state, ItemState::Used);
    EXPECT_EQ(panel->GetItemDataById(RED)->state, ItemState::Unlock);

    Press(); // the worn skin's button does nothing
    EXPECT_EQ(profile->skinProfile.currentSkin, YELLOW);
    EXPECT_EQ(Info(YELLOW).state, ItemState::Used);
}

TEST_F(SkinPanelTest, CellsShowSelectionWornAndLockedStates) {
    Open();
    panel->ChangeSelectedSkin(BOUGHT);
    // Selecting BOUGHT while RED is worn gives four different cells at once: worn, owned,
    // previewed but locked, and locked only.
    ImposterSkinItem& worn = Cell(0);
    ImposterSkinItem& owned = Cell(1);
    ImposterSkinItem& previewed = Cell(2);
    ImposterSkinItem& locked = Cell(3);

    EXPECT_EQ(previewed.backgroundImg->color(), previewed.selectedColor);
    EXPECT_FALSE(previewed.selectButton->interactable()) << "the previewed cell cannot be tapped again";
    EXPECT_TRUE(previewed.lockGo->activeSelf());
    EXPECT_EQ(previewed.skinImg->sprite(), "skin_red_astronaut");

    EXPECT_EQ(worn.backgroundImg->sprite(), "skin_item_bg_used") << "in use even while another is previewed";
    EXPECT_EQ(worn.backgroundImg->color(), engine::Color::white());
    EXPECT_TRUE(worn.selectButton->interactable());
    EXPECT_FALSE(worn.lockGo->activeSelf());

    EXPECT_EQ(owned.backgroundImg->sprite(), "skin_item_bg");
    EXPECT_FALSE(owned.lockGo->activeSelf());
    EXPECT_TRUE(locked.lockGo->activeSelf());
    EXPECT_EQ(locked.itemIndex, 3);
    // All four cells fit in the first row, so the fourth has row 0 and column 3. A narrower grid
    // would break this.
    EXPECT_EQ(locked.row, 0);
    EXPECT_EQ(locked.column, 3);
    // With four items the valid indices are 0 to 3, so 4 and -1 test just past both ends. BlueDog
    // is a skin type missing from the table. All three lookups give null rather than some other
    // item.
    EXPECT_EQ(panel->GetItemDataByIndex(4), nullptr);
    EXPECT_EQ(panel->GetItemDataByIndex(-1), nullptr);
    EXPECT_EQ(panel->GetItemDataById(ImposterSkinType::BlueDog), nullptr);
}

TEST_F(SkinPanelTest, TheFloatingMessageIsDrawnOverTheGridAndStartsOnTheButton) {
    profile->coin = 0;
    Open();
    panel->ChangeSelectedSkin(BOUGHT);
    Press();
    // Long enough for the message to be laid out and start moving, short enough that it is still
    // on show when the draw list is collected.
    RealSeconds(0.1f);
    std::vector<engine::UIDrawItem> items;
    engine::CanvasDrawOrder::Collect(items);
    int message = -1, lastCell = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const auto* text = dynamic_cast<const engine::Text*>(items[static_cast<size_t>(i)].graphic);
        if (text && text->text() == "Not Enough Stars") {
            message = i;
        }
        // Looking up through the parents matches any graphic inside a cell, such as its
        // background, picture or price. Keeping the last match gives the topmost thing the grid
        // draws.
        if (items[static_cast<size_t>(i)].graphic->gameObject().GetComponentInParent<ImposterSkinItem>()) {
            lastCell = i;
        }
    }
    ASSERT_GE(message, 0);
    ASSERT_GE(lastCell, 0);
    EXPECT_GT(message, lastCell) << "drawn after, so over, every cell of the grid";
    // It rises from the select button, not from somewhere in the grid.
    const engine::Rect button = panel->selectButBg->rectTransform()->ScreenRect();
    const engine::Rect text = items[static_cast<size_t>(message)].graphic->rectTransform()->ScreenRect();
    // The message's centre is compared, so the height of its text box does not affect the result.
    EXPECT_GE(text.y + text.height / 2.0f, button.y);
}

TEST_F(SkinPanelTest, LockedCellsShowWhatTheirSkinCosts) {
    Open();
    ImposterSkinItem& owned = Cell(1);
    ImposterSkinItem& forStars = Cell(2);
    ImposterSkinItem& forAdvertisements = Cell(3);
    // These references are checked before the lines below follow them, so an unwired cell fails
    // the test instead of crashing it.
    ASSERT_TRUE(forStars.priceGo && forStars.priceTxt && forStars.priceIcon);

    EXPECT_FALSE(owned.priceGo->activeSelf()) << "an owned skin has no price";
    EXPECT_TRUE(forStars.priceGo->activeSelf());
    EXPECT_EQ(forStars.priceTxt->text(), "500");
    EXPECT_EQ(forStars.priceIcon->sprite(), forStars.pointIconSprite);
    EXPECT_TRUE(forAdvertisements.priceGo->activeSelf());
    EXPECT_EQ(forAdvertisements.priceTxt->text(), "0/3");
    EXPECT_EQ(forAdvertisements.priceIcon->sprite(), forAdvertisements.adsIconSprite);
}

TEST_F(SkinPanelTest, TappingACellPreviewsItsSkin) {
    Open();
    std::vector<ImposterSkinType> previews;
    // Added after the shop is open, so the preview made by opening is not recorded and exactly one
    // event is expected from the tap. The listener is a local object and must be removed before it
    // goes out of scope.
    struct Listener {
        std::vector<ImposterSkinType>* seen;
        void Handle(const SkinPreviewChangedEvent& e) { seen->push_back(e.skinIndex); }
    } listener{&previews};
    Zelmar::Core::EventManager::Instance().AddListener(&listener, &Listener::Handle);
    Cell(3).selectButton->Press();
    Zelmar::Core::EventManager::Instance().RemoveListener(&listener, &Listener::Handle);

    EXPECT_EQ(previews, std::vector<ImposterSkinType>{WATCHED});
    EXPECT_EQ(panel->selectedSkin, WATCHED);
    EXPECT_EQ(preview->playerOutfit->curSkin, WATCHED);
    EXPECT_FALSE(Cell(3).selectButton->interactable());
    EXPECT_TRUE(Cell(0).selectButton->interactable());
    EXPECT_EQ(Cell(0).backgroundImg->color(), engine::Color::white());
}

TEST_F(SkinPanelTest, PreviewShowsOnlyThePreviewedSkinsAccessories) {
    Open();
    panel->ChangeSelectedSkin(BOUGHT);
    const PlayerOutfit& outfit = *preview->playerOutfit;
    // The outer index is the skin's enum value. Every accessory in the list is checked, so one
    // left on from the skin previewed at opening would fail as well as one missing from BOUGHT.
    for (std::size_t skin = 0; skin < outfit.accessories.size(); ++skin) {
        for (const auto& accessory : outfit.accessories[skin]) {
            EXPECT_EQ(accessory->activeSelf(), skin == static_cast<std::size_t>(BOUGHT)) << "skin " << skin;
        }
    }
}

// The camera stands in front of the room, at negative z, and the model's face
// is on its +z side: the shop opens on the face, not on the backpack.
TEST_F(SkinPanelTest, ThePreviewOpensOnTheModelsFace) {
    Open();
    const engine::Vector3 facing = preview->playerOutfit->transform().forward();
    // Half a second of a ten-second turn is 18 degrees, and the cosine of 18 degrees is about
    // 0.95, so z should be near -0.95. The limit of -0.9 allows about 26 degrees, or 0.7 seconds,
    // so a longer wait in Open could break this.
    EXPECT_LT(facing.z, -0.9f) << "half a second into a ten-second turn";
}

// PoseTrigger is static and needs no scene, so this runs without the fixture. Indices 0 to 3 map
// to the triggers in a fixed order, and 4, one past the last, falls back to "Idle".
TEST(SkinPreviewSceneTest, PosesAreDrawnFromTheFourTriggers) {
    const std::vector<std::string_view> expected{"Idle", "Win", "Run", "Falling"};
    for (int pose = 0; pose < 4; ++pose) {
        EXPECT_EQ(SkinPreviewScene::PoseTrigger(pose), expected[static_cast<std::size_t>(pose)]);
    }
    EXPECT_EQ(SkinPreviewScene::PoseTrigger(4), "Idle");
}

} // namespace
