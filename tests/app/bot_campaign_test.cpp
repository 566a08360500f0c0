// The built-in bot plays the built executable from a fresh save, headless
// and seeded: through the tutorial, level after level with the panels
// between them, never left waiting on a panel.
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::ReadFileText;
using testsupport::RunStarhop;
using testsupport::TempDir;

namespace {

constexpr int FRAMES_PER_SECOND = 60;
// The longest a player may be left facing one panel.
constexpr int MAX_PANEL_FRAMES = 30 * FRAMES_PER_SECOND;

// What one trace comes down to. lastFrame is the highest frame seen in the records, so it stands
// for the end of the run as far as the trace tells it.
struct Played {
    int wins = 0;
    int lastFrame = 0;
    std::set<std::string> panelsShown;
    std::set<std::string> buttonsPressed;
    // Per panel: the longest it stayed up, frames.
    std::map<std::string, int> longestShown;
};

// Makes one pass over the trace. shownAt holds the panels that are up at the moment with the frame
// they came up, and empties as they hide.
Played Read(const std::filesystem::path& trace) {
    Played run;
    std::map<std::string, int> shownAt;
    std::istringstream in(ReadFileText(trace));
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a line that is not valid JSON gives a discarded value, which is no
        // object, so it is skipped instead of ending the test.
        const json r = json::parse(line, nullptr, false);
        if (!r.is_object()) {
            continue;
        }
        const int frame = r.value("frame", 0);
        run.lastFrame = std::max(run.lastFrame, frame);
        const std::string kind = r.value("kind", "");
        if (kind == "bus" && r.value("type", "") == "WinGameEvent") {
            ++run.wins;
        } else if (kind == "button") {
            run.buttonsPressed.insert(r.value("name", ""));
        } else if (kind == "panel") {
            const std::string name = r.value("name", "");
            if (r.value("state", "") == "shown") {
                run.panelsShown.insert(name);
                // emplace keeps the earlier frame when the panel is already up, so a repeated
                // "shown" does not restart its time.
                shownAt.emplace(name, frame);
            } else if (auto it = shownAt.find(name); it != shownAt.end()) {
                // A panel up from frame 100 to 400 and again from 900 to 1000 gives 300, then
                // max(300, 100), so 300 stays. A name met for the first time starts at 0.
                run.longestShown[name] = std::max(run.longestShown[name], frame - it->second);
                shownAt.erase(it);
            }
        }
    }
    // Panels still up when the trace ends have no closing record. They are timed up to lastFrame;
    // otherwise a panel the bot is stuck on would not be measured at all.
    for (const auto& [name, from] : shownAt) {
        run.longestShown[name] = std::max(run.longestShown[name], run.lastFrame - from);
    }
    return run;
}

} // namespace

TEST(BotCampaignTest, FromAFreshSaveTheBotPlaysLevelAfterLevelAndNoPanelHoldsItUp) {
    TempDir dir;
    // 15000 frames are 250 s at 60 a second. The trace name is relative and is read back from dir,
    // so the run needs dir.path() as its working folder.
    const auto e = RunStarhop({"--headless", "--bot", "--seed", "4", "--frames", "15000", "--save-dir",
                               (dir / "save").string(), "--trace", "trace.jsonl"},
                              dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    const Played run = Read(dir / "trace.jsonl");

    EXPECT_GE(run.wins, 3) << "several levels are won in four minutes of play";
    const json saved = json::parse(ReadFileText(dir / "save" / "settings.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    // Either half is enough: chapter 2 at level 0 passes by its chapter. Missing keys fall back to
    // 0 and 1, which pass neither.
    EXPECT_TRUE(saved.value("level", 0) >= 3 || saved.value("chapter", 1) > 1) << saved.dump();

    // The way there passes every screen of a new player's first levels.
    for (const char* panel : {"MoveTutorialHint", "ChapterPanel", "WinPanel", "LevelRewardPanel", "GotBoosterPanel",
                              "KeyPopup", "ChapterTutorialHint", "BoosterPanel", "BoosterTutorialHint", "SkinPanel"}) {
        EXPECT_EQ(run.panelsShown.count(panel), 1u) << panel << " was never shown";
    }
    for (const char* button : {"PlayButton", "NextStep", "ContinueButton", "TapToContinue", "KeyPopupButton",
                               "KeyStepButton", "SlotStepButton", "SkipButton", "SkinButton", "ImposterSkinItem",
                               "BackButton"}) {
        EXPECT_EQ(run.buttonsPressed.count(button), 1u) << button << " was never pressed";
    }
    // The coin bar stays up through the whole end of a level; it waits on nothing.
    for (const auto& [name, frames] : run.longestShown) {
        if (name != "TopPanel") {
            // 1800 frames pass and 1801 fail; the message divides whole numbers, so both would
            // read as 30 s.
            EXPECT_LE(frames, MAX_PANEL_FRAMES) << name << " stayed up " << frames / FRAMES_PER_SECOND << " s";
        }
    }
}

TEST(BotCampaignTest, PastTheLastChapterTheBotLeavesTheCompletedMapAsItIs) {
    TempDir dir;
    std::filesystem::create_directories(dir / "save");
    // A player who has finished every chapter (the tables hold six).
    testsupport::WriteFileText(dir / "save" / "settings.json", R"({"chapter": 7, "level": 0, "is_complete": 1})");
    const auto e = RunStarhop({"--headless", "--bot", "--seed", "3", "--frames", "1500", "--save-dir",
                               (dir / "save").string(), "--trace", "trace.jsonl"},
                              dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    const Played run = Read(dir / "trace.jsonl");
    EXPECT_EQ(run.panelsShown.count("ChapterPanel") + run.longestShown.count("ChapterPanel"), 0u)
        << "the map shown at the start stays up: it never hides";
    // The message is built only when the check fails, when the set holds a name, so begin() is not
    // read on an empty set.
    EXPECT_TRUE(run.buttonsPressed.empty()) << "nothing to press: " << *run.buttonsPressed.begin();
    EXPECT_EQ(e.err.find("[error]"), std::string::npos) << e.err;
    const json saved = json::parse(ReadFileText(dir / "save" / "settings.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("chapter", 0), 7);
}
