#include "content/screen_states.hpp"

#include "engine/json_reader.hpp"
#include "ui/text_table.hpp"
#include "ui/texts.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/service_templates.hpp"

#include "engine/engine.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/settings.hpp"
#include "engine/ui/canvas_draw_order.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw_item.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::InputDeviceKind;
using Zelmar::UI::Texts;

// Every text drawn in the current frame.
std::vector<std::string> DrawnTexts() {
    std::vector<engine::UIDrawItem> items;
    engine::CanvasDrawOrder::Collect(items);
    std::vector<std::string> texts;
    for (const engine::UIDrawItem& item : items) {
        if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic); text && !text->text().empty()) {
            texts.push_back(text->text());
        }
    }
    return texts;
}

class ScreenTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        Zelmar::ServiceTemplates::Register();
        Zelmar::Ads::AdManager::SetFakeAdsOverride(true);
        Texts::Reset();
        std::vector<engine::JsonFault> problems;
        engine::JsonReader reader(Texts::FileOf("en"), problems);
        const auto table = Zelmar::UI::TextTable::Parse(
            testsupport::ReadFileText(std::filesystem::path(STARHOP_SOURCE_DATA_DIR) / Texts::FileOf("en")), reader);
        ASSERT_TRUE(problems.empty());
        for (const std::string& key : table.Keys()) {
            keys.insert(key);
        }
    }
    void TearDown() override {
        engine::InputSystem::Instance().SetDefaultDevice(InputDeviceKind::Touch);
        Zelmar::Ads::AdManager::SetFakeAdsOverride(std::nullopt);
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    // Visits every state; the drawn texts of each, by state id.
    std::map<std::string, std::vector<std::string>> Visit(const std::function<void(const std::string&)>& also = {}) {
        std::map<std::string, std::vector<std::string>> seen;
        ScreenStates::Visit(
            540, 960,
            [&](const ScreenStates::State& state) {
                seen[state.id] = DrawnTexts();
                if (also) {
                    also(state.id);
                }
            },
            [](const std::string& why) { ADD_FAILURE() << why; });
        return seen;
    }

    std::set<std::string> keys;
};

bool Shows(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

TEST_F(ScreenTextsTest, EveryScreenShowsWordsNeverARawKey) {
    const auto seen = Visit();
    ASSERT_GT(seen.size(), 20u);
    for (const auto& [state, texts] : seen) {
        for (const std::string& text : texts) {
            EXPECT_EQ(keys.count(text), 0u) << state << " shows the key " << text;
        }
    }
    EXPECT_EQ(Texts::MissingKeys(), std::vector<std::string>{}) << "asked for keys en.json lacks";
    // The wording comes from the file: a few states read as it says.
    EXPECT_TRUE(Shows(seen.at("lose-panel"), Texts::Get("lose.try_again")));
    EXPECT_TRUE(Shows(seen.at("shop-not-enough-stars"), "Not Enough Stars"));
    // The HUD reads as the level the states' save points at (chapter 1,
    // its fifth level) starts: no diamond of its goal yet, its full time.
    const nlohmann::json tables = nlohmann::json::parse(
        testsupport::ReadFileText(std::filesystem::path(STARHOP_SOURCE_DATA_DIR) / "level_data.json"));
    const nlohmann::json& level = tables["levels"]["1"][4];
    EXPECT_TRUE(Shows(seen.at("hud"), "0/" + std::to_string(level["PointRequire"].get<int>())));
    EXPECT_TRUE(Shows(seen.at("hud"), std::to_string(level["LimitTime"].get<int>())));
}

// The win panel reads as after a real win: the coins of the level's goal to
// pay, the HUD behind it at that goal; the states after it see the saved
// level again.
TEST_F(ScreenTextsTest, TheWinPanelShowsWhatAWinThereWouldPay) {
    const auto seen = Visit();
    const nlohmann::json tables = nlohmann::json::parse(
        testsupport::ReadFileText(std::filesystem::path(STARHOP_SOURCE_DATA_DIR) / "level_data.json"));
    const auto goal = [&tables](int index) { return tables["levels"]["1"][index]["PointRequire"].get<int>(); };
    for (const auto& [state, index] : {std::pair{"win-panel-with-ad", 4}, std::pair{"win-panel-without-ad", 1}}) {
        SCOPED_TRACE(state);
        const std::string pays = std::to_string(goal(index));
        EXPECT_TRUE(Shows(seen.at(state), pays));
        EXPECT_TRUE(Shows(seen.at(state), pays + "/" + pays));
        EXPECT_FALSE(Shows(seen.at(state), "0"));
    }
    // A loss pays the diamonds the HUD shows as found.
    const std::string ofGoal = "/" + std::to_string(goal(4));
    const std::vector<std::string>& lost = seen.at("lose-panel");
    const auto score = std::find_if(lost.begin(), lost.end(), [&ofGoal](const std::string& text) {
        return text.size() > ofGoal.size() && text.compare(text.size() - ofGoal.size(), ofGoal.size(), ofGoal) == 0;
    });
    ASSERT_NE(score, lost.end());
    const std::string found = score->substr(0, score->size() - ofGoal.size());
    EXPECT_NE(found, "0");
    EXPECT_EQ(std::count(lost.begin(), lost.end(), found), 1) << "the coins the panel pays";
    EXPECT_TRUE(Shows(seen.at("chapter-celebration"), "0" + ofGoal)) << "the saved level again after the end panels";
}

// The movement tutorial's hints name the device in use, and change with it
// while they show.
TEST_F(ScreenTextsTest, TheTutorialHintsNameTheKeysAtAKeyboardAndFollowADeviceChange) {
    engine::InputSystem::Instance().SetDefaultDevice(InputDeviceKind::Keyboard);
    std::vector<std::string> afterController;
    const auto seen = Visit([&](const std::string& id) {
        if (id == "caption-tutDes-4") {
            engine::InputDevices::Press("<Gamepad>/buttonSouth");
            engine::Engine::Instance().Tick(1.0f / 60.0f);
            afterController = DrawnTexts();
            engine::InputDevices::Release("<Gamepad>/buttonSouth");
            engine::InputDevices::Press("<Keyboard>/enter");
            engine::Engine::Instance().Tick(1.0f / 60.0f);
            engine::InputDevices::Release("<Keyboard>/enter");
        }
    });
    EXPECT_TRUE(Shows(seen.at("caption-tutDes-3"), "Hold A or D to run left and right."));
    EXPECT_TRUE(Shows(seen.at("caption-tutDes-4"), "Press Space to jump up to the platform above."));
    EXPECT_FALSE(Shows(seen.at("caption-tutDes-4"), "Tap here to jump up to the platform above."));
    EXPECT_TRUE(Shows(afterController, "Press A to jump up to the platform above."));
    EXPECT_TRUE(Shows(seen.at("gift-panel"), "Press Enter to continue"));
}

// A hint that waits for a press anywhere (the trap and the diamond of the
// first level, the keys on the map, the shield on the booster panel) says
// which press: the keyboard's Enter, the controller's A, a tap.
TEST_F(ScreenTextsTest, HintsThatWaitForAPressSayWhichOne) {
    const auto seen = Visit();
    const struct {
        const char* suffix;
        const char* words;
    } devices[] = {{"", "Tap to continue."}, {"-keyboard", "Press Enter to continue."}, {"-gamepad", "Press A to continue."}};
    for (const char* state : {"caption-tutDes-6", "caption-tutDes-7", "caption-chapterTutDes-1", "caption-boosterTutDes-0"}) {
        for (const auto& device : devices) {
            const std::string id = std::string(state) + device.suffix;
            ASSERT_EQ(seen.count(id), 1u) << id;
            const std::vector<std::string>& texts = seen.at(id);
            const bool says = std::any_of(texts.begin(), texts.end(), [&device](const std::string& text) {
                return text.find(device.words) != std::string::npos;
            });
            EXPECT_TRUE(says) << id << " does not say \"" << device.words << "\"";
        }
    }
}

TEST_F(ScreenTextsTest, APhonePlayerIsToldToTap) {
    const auto seen = Visit();
    EXPECT_TRUE(Shows(seen.at("caption-tutDes-3"), "Hold the arrow buttons to run left and right."));
    EXPECT_TRUE(Shows(seen.at("caption-tutDes-4"), "Tap here to jump up to the platform above."));
    EXPECT_TRUE(Shows(seen.at("gift-panel"), "Tap to continue"));
    // Each such state is also seen in the other players' words, and the
    // plain captions only once.
    EXPECT_TRUE(Shows(seen.at("caption-tutDes-4-keyboard"), "Press Space to jump up to the platform above."));
    EXPECT_TRUE(Shows(seen.at("caption-tutDes-4-gamepad"), "Press A to jump up to the platform above."));
    EXPECT_TRUE(Shows(seen.at("gift-panel-gamepad"), "Press A to continue"));
    EXPECT_EQ(seen.count("caption-tutDes-2-keyboard"), 0u) << "\"Get ready to hop!\" reads the same everywhere";
}

} // namespace
