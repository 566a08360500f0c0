/*
 * Checks that the sprite table, the SVG files it points to and the picture names the game uses
 * agree with each other. The fixture takes sprites.json in twice: as raw JSON, which gives the
 * tests the entry names, and through Sprites::LoadFromJson, which fills the global registry. Most
 * tests walk the raw names and look them up in the registry, so an entry the loader dropped
 * appears as a null lookup. The last test goes the other way, from the files on disk back to the
 * table.
 */
#include "engine/log.hpp"
#include "engine/ui/sprites.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Sprites;

const fs::path DATA = STARHOP_SOURCE_DATA_DIR;

// A file that can't be opened yields an empty string, so the failure shows up in the caller's
// parse or search.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every string anywhere in a JSON value: the collection mixes single names and lists.
void CollectNames(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_array() || j.is_object()) {
        // Iterating a JSON object visits its values, not its keys. {"a": ["x", "y"], "b": "z"}
        // therefore gives x, y, z, while numbers, booleans and nulls add nothing.
        for (const auto& e : j) {
            CollectNames(e, out);
        }
    }
}

// The shipped pictures, read the way the game reads them.
class ArtDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry outlives a test, so leftovers from an earlier one could satisfy a lookup or
        // spoil the count.
        Sprites::Clear();
        log = std::make_shared<engine::MemoryLogSink>();
        // The sink has to be attached before the load below, or the loader's complaints would go
        // unrecorded.
        engine::Log::AddSink(log);
        engine::Log::SetMinimumLevel(LogLevel::Info);
        text = ReadAll(DATA / "sprites.json");
        // With exceptions off, broken JSON gives a discarded value that fails the is_object check.
        // A fatal failure here also keeps the test body from running.
        entries = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(entries.is_object()) << "data/sprites.json must be a JSON object";
        ASSERT_FALSE(entries.empty());
        loaded = Sprites::LoadFromJson(text, "sprites.json");
    }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        Sprites::Clear();
    }
    std::shared_ptr<engine::MemoryLogSink> log;
    std::string text;
    nlohmann::json entries;
    size_t loaded = 0;
};

TEST_F(ArtDataTest, EveryEntryParsesWithoutAWarning) {
    EXPECT_EQ(loaded, entries.size());
    EXPECT_EQ(Sprites::Count(), entries.size());
    std::string said;
    for (const auto& line : log->lines) {
        said += line.text + "\n";
    }
    // Anything logged during the load fails this, not just warnings; the collected text shows what
    // was said.
    EXPECT_TRUE(log->lines.empty()) << said;
}

TEST_F(ArtDataTest, EveryPictureTheCollectionNamesIsRegistered) {
    const nlohmann::json collection =
        nlohmann::json::parse(ReadAll(DATA / "sprite_collection.json"), nullptr, false);
    ASSERT_TRUE(collection.is_object());
    std::vector<std::string> names;
    CollectNames(collection, names);
    // Without this, a collection with no names would pass the loop below untested.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_NE(Sprites::Find(name), nullptr) << name;
    }
}

TEST_F(ArtDataTest, ThePicturesTheScreensDrawAreRegistered) {
    // This list is written by hand, so a picture newly drawn by a screen is covered only once its
    // name is added here.
    const char* const screenPictures[] = {
        "panel_bg",
        "dim",
        "shield_icon",
        "shield_broken",
        "heart_broken",
        "coin",
        "diamond",
        "key",
        "key_empty",
        "lock",
        "star",
        "star_empty",
        "boss_bar_bg",
        "boss_bar_fill",
        "progress_bg",
        "progress_fill",
        "timer_icon",
        "booster_shield",
        "booster_double",
        "arrow_left",
        "arrow_right",
        "jump_button",
        "play_button_icon",
        "close_icon",
        "ad_icon",
        "needle",
        "multiplier_wheel",
        "boss_node",
        "hand_up_1",
        "hand_down_1",
        "warning_mark",
        "logo_starhop",
    };
    for (const char* name : screenPictures) {
        EXPECT_NE(Sprites::Find(name), nullptr) << name;
    }
}

TEST_F(ArtDataTest, EveryFileIsASelfContainedSvgOfTheEntrysNativeSize) {
    const std::regex rootTag(R"(<svg\b[^>]*>)");
    // The leading \s keeps stroke-width="2" from matching, and digits alone are accepted, so
    // "64px" or "12.5" counts as no width. The re delimiter is needed because the pattern itself
    // contains )" and would end a plain raw string.
    const std::regex width(R"re(\swidth="(\d+)")re");
    const std::regex height(R"re(\sheight="(\d+)")re");
    // Matches url(other.svg) but not url(#grad). The \s inside the class stops backtracking from
    // accepting the blank in "url( #grad)" as the first foreign character.
    const std::regex foreignUrl(R"re(url\(\s*[^#\s])re");
    for (const auto& [name, _] : entries.items()) {
        const engine::Sprite* sprite = Sprites::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        const fs::path file = DATA / sprite->file;
        if (!fs::is_regular_file(file)) {
            ADD_FAILURE() << name << ": no file " << file;
            // A missing file skips just this entry, so the remaining ones are still checked.
            continue;
        }
        const std::string svg = ReadAll(file);
        std::smatch root;
        ASSERT_TRUE(std::regex_search(svg, root, rootTag)) << name << " has no <svg> root";
        // Sizes are searched in the root tag alone, since inner shapes have widths too. The copy
        // must be a named string because w and h keep iterators into it.
        const std::string tag = root.str();
        std::smatch w;
        std::smatch h;
        ASSERT_TRUE(std::regex_search(tag, w, width) && std::regex_search(tag, h, height)) << name;
        EXPECT_EQ(std::stof(w[1].str()), sprite->size.x) << name;
        EXPECT_EQ(std::stof(h[1].str()), sprite->size.y) << name;
        // Drawn shapes only: the renderer has no fonts, bitmaps or outside files to offer.
        EXPECT_EQ(svg.find("<image"), std::string::npos) << name;
        EXPECT_EQ(svg.find("<text"), std::string::npos) << name;
        EXPECT_EQ(svg.find("href"), std::string::npos) << name;
        EXPECT_EQ(svg.find("@import"), std::string::npos) << name;
        EXPECT_FALSE(std::regex_search(svg, foreignUrl)) << name << " refers to something outside itself";
        EXPECT_NE(svg.rfind("</svg>"), std::string::npos) << name << " is cut short";
    }
}

TEST_F(ArtDataTest, PivotsAndSlicesLieInsideThePicture) {
    for (const auto& [name, _] : entries.items()) {
        const engine::Sprite* sprite = Sprites::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_GE(sprite->pivot.x, 0.0f) << name;
        EXPECT_LE(sprite->pivot.x, sprite->size.x) << name;
        EXPECT_GE(sprite->pivot.y, 0.0f) << name;
        EXPECT_LE(sprite->pivot.y, sprite->size.y) << name;
        // Opposite borders may meet but not overlap: on a picture 64 wide, 32 + 32 passes and 40 +
        // 30 fails.
        EXPECT_LE(sprite->borderLeft + sprite->borderRight, sprite->size.x) << name;
        EXPECT_LE(sprite->borderBottom + sprite->borderTop, sprite->size.y) << name;
    }
    // Stretched pictures must keep their rounded ends unscaled.
    for (const char* sliced : {"panel_bg", "button_green", "button_yellow", "button_grey", "boss_bar_bg",
                               "boss_bar_fill", "progress_bg", "progress_fill"}) {
        const engine::Sprite* sprite = Sprites::Find(sliced);
        ASSERT_NE(sprite, nullptr) << sliced;
        EXPECT_GT(sprite->borderLeft, 0.0f) << sliced;
        EXPECT_GT(sprite->borderRight, 0.0f) << sliced;
    }
    // The hand's fingertip, not its centre, sits on the touch point.
    const engine::Sprite* hand = Sprites::Find("hand_up_1");
    ASSERT_NE(hand, nullptr);
    EXPECT_GT(hand->pivot.y, hand->size.y * 0.5f);
}

TEST_F(ArtDataTest, EveryPictureFileBelongsToAnEntry) {
    std::set<fs::path> used;
    for (const auto& [name, _] : entries.items()) {
        const engine::Sprite* sprite = Sprites::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        // Normalising makes art/./a.svg and art/a.svg the same key, as the set compares paths by
        // their text. Entries sharing a file simply merge.
        used.insert((DATA / sprite->file).lexically_normal());
    }
    // Looks at the folder's direct contents, without descending into subfolders.
    for (const auto& file : fs::directory_iterator(DATA / "art")) {
        if (file.path().extension() == ".svg") {
            EXPECT_TRUE(used.count(file.path().lexically_normal()) == 1)
                << file.path() << " is not in sprites.json";
        }
    }
}

} // namespace
