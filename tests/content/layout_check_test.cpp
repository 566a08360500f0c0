/*
 * Runs LayoutCheck over the screens and compares its findings with what is expected, once on the
 * shipped data and once for each of ten deliberately broken layouts. A broken case copies the data
 * folder to a temporary place, overwrites fields of one layout part there and points
 * engine::Resources at the copy before the check runs. The problems found are joined into one
 * text, which is searched for the expected phrases. The data directory is state shared through the
 * engine, so TearDown sets it back before the copy is deleted.
 */
#include "content/layout_check.hpp"

#include "services/service_templates.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/settings.hpp"
#include "support/engine_reset.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives one line per problem, and an empty text when there are none. It serves both as the text
// the fault tests search and as the failure message of the shipped-data test.
std::string Report(const std::vector<LayoutCheck::Problem>& problems) {
    std::string text;
    for (const auto& p : problems) {
        // The colon and space join state and what, so a searched phrase may run across the two.
        // Changing this punctuation can break expected texts such as "chapter celebration: ".
        text += p.size + " " + p.state + ": " + p.what + "\n";
    }
    return text;
}

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine({.settings = true});
        Zelmar::ServiceTemplates::Register();
    }
    void TearDown() override {
        // Comes before the deletion, so that the engine does not go on pointing at a folder that
        // is gone.
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
        // Stays empty in a test that did not call UseDataWith, and then there is nothing to
        // delete.
        if (!copy.empty()) {
            // The overload with an error code reports a failed deletion through it instead of
            // throwing, so a leftover folder does not fail the test.
            std::error_code ignored;
            fs::remove_all(copy, ignored);
        }
        engine::Engine::Instance().Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    // A copy of the shipped data with one part of one layout file changed.
    void UseDataWith(const std::string& file, const std::string& part, const nlohmann::json& fields) {
        // The process id keeps two runs of the suite (two checkouts on one
        // machine) out of each other's copies.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterized test is named like "IsReported/JumpUnderTheBanner". The slash would read
        // as a folder level, so the name becomes "IsReported-JumpUnderTheBanner".
        std::replace(name.begin(), name.end(), '/', '-');
        copy = fs::temp_directory_path() / ("starhop-layout-" + std::to_string(::getpid()) + "-" + name);
        // copy_file throws when its target exists, so leftovers of a run that ended early have to
        // go first.
        fs::remove_all(copy);
        fs::create_directories(copy);
        // The pictures are not read without a window.
        for (const auto& entry : fs::recursive_directory_iterator(STARHOP_SOURCE_DATA_DIR)) {
            const fs::path relative = fs::relative(entry.path(), STARHOP_SOURCE_DATA_DIR);
            // Compares the first path component, so everything below the top-level art folder is
            // skipped, while a folder named art deeper down would be copied.
            if (*relative.begin() == "art") {
                continue;
            }
            if (entry.is_directory()) {
                // The iterator yields a folder before its contents, so the parent exists by the
                // time a file is copied into it.
                fs::create_directories(copy / relative);
            } else {
                fs::copy_file(entry.path(), copy / relative);
            }
        }
        const fs::path path = copy / file;
        std::ifstream in(path);
        nlohmann::json layout = nlohmann::json::parse(in);
        in.close();
        ASSERT_TRUE(layout.contains(part)) << file << " has no part " << part;
        for (const auto& [key, value] : fields.items()) {
            // Replaces the whole value of a key and leaves the part's other keys alone. With
            // {"size": [96, 88], "spacing": 120} the part Heart gets two new values and keeps the
            // rest.
            layout[part][key] = value;
        }
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before the engine is pointed at the copy.
        std::ofstream(path) << layout.dump(2);
        engine::Resources::SetDataDirectory(copy);
    }

    fs::path copy;
};

TEST_F(LayoutCheckTest, TheShippedScreensAreSoundAtEverySize) {
    engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
    const auto problems = LayoutCheck::Run();
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// Each fixture puts back one fault a player saw; the check must name it.
struct Fault {
    const char* name;
    // Relative to the ui folder, which the test puts in front.
    const char* file;
    const char* part;
    const char* fields; // JSON object merged into the part
    const char* expected; // texts the report must contain
    const char* alsoExpected = "";
};

// GoogleTest finds this overload by argument lookup and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class LayoutFaultTest : public LayoutCheckTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(LayoutFaultTest, IsReported) {
    const Fault& f = GetParam();
    UseDataWith(std::string("ui/") + f.file, f.part, nlohmann::json::parse(f.fields));
    // One window size keeps the pixel numbers in the expected texts fixed. At 540 by 960, Jump0 at
    // [-40, 80] is reported as [400,40 120x120]: its right edge is 520, 20 short of the window,
    // and 40 is half of the authored 80.
    const std::string report = Report(LayoutCheck::Run({{540, 960}}));
    EXPECT_NE(report.find(f.expected), std::string::npos) << "expected \"" << f.expected << "\" in:\n" << report;
    // Searched separately from the first text, so the two may stand in different lines and in
    // either order.
    EXPECT_NE(report.find(f.alsoExpected), std::string::npos) << "expected \"" << f.alsoExpected << "\" in:\n" << report;
}

// The last argument turns the name field into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, LayoutFaultTest,
    ::testing::Values(
        Fault{"JumpUnderTheBanner", "hud_layout.json", "Jump0", R"({"position": [-40, 80]})",
              "Jump0' [400,40 120x120] lies under the advertisement banner"},
        Fault{"ThirdHeartTouchesTheScorePlate", "hud_layout.json", "Heart", R"({"size": [96, 88], "spacing": 120})",
              "touches 'MainPanel/Hearts/Heart2'"},
        Fault{"CoinBarOverTheScorePlate", "hud_layout.json", "CoinPlate", R"({"size": [420, 100]})",
              "HUD with the coin bar: 'SafeColumn/MainPanel/ScoreInfo'"},
        Fault{"NodeNumberOnItsLock", "chapter_layout.json", "NodeLock", R"({"position": [-40, 60]})",
              "NodeNumber' \"2\"", "NodeLock'"},
        Fault{"PlayOverTheSecondNode", "chapter_layout.json", "PlayButton", R"({"position": [0, 200]})",
              "'Chapter1/Nodes/Level2' [233,163 75x75] overlaps 'SafeColumn/ChapterPanel/PlayButton'"},
        Fault{"CaptionOverTheBoostersTitle", "tutorials_layout.json", "BoosterCaptionPlate",
              R"({"anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "position": [0, 520], "size": [900, 240]})",
              "\"Boosters\""},
        Fault{"TitleWiderThanItsBox", "skin_layout.json", "SkinTitle", R"({"size": [120, 110]})",
              "is wider than its box", "SkinHeader/SkinTitle' \"Skins\""},
        Fault{"LockStretched", "chapter_layout.json", "NodeLock", R"({"size": [60, 60]})",
              "draws 'lock' at aspect 1.00 instead of 0.83"},
        Fault{"HomeOffTheWindow", "lose_layout.json", "HomeButton", R"({"position": [0, -700]})",
              "runs outside the window", "HomeButton'"},
        Fault{"CelebrationTitleOverflowsItsBox", "chapter_complete_layout.json", "CelebrationTitle",
              R"({"size": [420, 130]})", "chapter celebration: ", "CelebrationTitle' \"Chapter 1 complete!\" "}),
    [](const ::testing::TestParamInfo<Fault>& fault) { return std::string(fault.param.name); });

} // namespace
