/*
 * Runs the data checks over whole data folders and judges them by exit code and text report. Most
 * tests go through Check, which calls AuthoredDataCheck; one calls DataCheck directly on the
 * shipped tables. Faulty folders come from BrokenData, a temporary copy of the shipped data with a
 * fixture laid over it, and the last tests instead remove or rewrite a file in a plain copy. A
 * sound folder must give code 0, and a faulty one code 1 with a line that names the file and the
 * fault.
 */
#include "gameplay/data_check.hpp"

#include "content/authored_data_check.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SHIPPED_DATA = STARHOP_SOURCE_DATA_DIR;
// Holds one subfolder for each fixture, named exactly like the fixture string of its BrokenCase.
const fs::path BROKEN_DATA = fs::path(STARHOP_TEST_FIXTURES) / "data";

// The shipped tables with the files of one broken fixture laid over them, so
// each fixture holds only the file it breaks.
class BrokenData final {
public:
    // An empty name skips the second copy and leaves a plain duplicate of the shipped data, which
    // a test can then damage without touching the source folder.
    explicit BrokenData(const std::string& fixture) {
        // The shipped files must go in first; the other way round they would replace the broken
        // ones. The second copy depends on overwrite_existing, because fs::copy otherwise reports
        // an error when a target file is already there.
        fs::copy(SHIPPED_DATA, dir.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        if (!fixture.empty()) {
            // A fixture may hold files in the data folder's subfolders too.
            fs::copy(BROKEN_DATA / fixture, dir.path(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    // Returns a reference to the path of the dir member, so the BrokenData object has to outlive
    // its use. The tests keep it in a local variable for that reason.
    const fs::path& Path() const { return dir.path(); }

private:
    testsupport::TempDir dir;
};

struct CheckResult {
    int code;
    std::string report;
};

// Catches the report in a string, so a test can search it and also print it whole when an
// expectation fails.
CheckResult Check(const fs::path& dir) {
    std::ostringstream report;
    const int code = AuthoredDataCheck::Run(dir, report);
    return {code, report.str()};
}

TEST(DataCheck, ShippedDataIsSound) {
    const CheckResult result = Check(SHIPPED_DATA);
    EXPECT_EQ(result.code, 0) << result.report;
    // Code 0 alone would not show that the summary was written, so the closing line is looked for
    // too.
    EXPECT_NE(result.report.find("Data check: no problems"), std::string::npos);
}

TEST(DataCheck, ShippedTablesAloneAreSound) {
    std::ostringstream report;
    // Covers the tables' own check by itself, without going through AuthoredDataCheck.
    EXPECT_EQ(DataCheck::Run(SHIPPED_DATA, report), 0) << report.str();
}

// Pairs a fixture folder with the report lines it must cause. The lines are written without their
// line break, which the test adds.
struct BrokenCase {
    const char* fixture;
    std::vector<const char*> lines;
};

class DataCheckBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(DataCheckBroken, ReportsTheFaultWithFileAndRow) {
    const BrokenCase& c = GetParam();
    const BrokenData data(c.fixture);
    const CheckResult result = Check(data.Path());
    // The code tells sound from faulty and is not a count: trap_order expects two lines and still
    // gives 1.
    EXPECT_EQ(result.code, 1) << result.report;
    for (const char* line : c.lines) {
        // The added line break makes the match run to the end of the report line, so an expected
        // "has 4" is not satisfied by "has 40". Further lines in the report are allowed, which
        // means a case can list just the faults it is about.
        EXPECT_NE(result.report.find(std::string(line) + "\n"), std::string::npos)
            << "missing: " << line << "\nreport:\n"
            << result.report;
    }
}

// A new case needs a folder of the same name among the fixtures. That name also becomes the test's
// name through the function at the end, so it must be unique and keep to letters, digits and
// underscores. In the expected paths, chapters are keys that start at 1 while rows count from 0:
// /levels/2/1 is the second level of chapter 2. Many lines quote the offending value, so changing
// a fixture's value means changing its line here as well.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DataCheckBroken,
    ::testing::Values(
        BrokenCase{"chapter_gap",
                   {"level_data.json: /levels/2: chapter is missing: chapter keys must run from 1 "
                    "without gaps"}},
        BrokenCase{
            "last_level_not_boss",
            {"level_data.json: /levels/2/1/LevelType: the last level of a chapter must be a Boss_Level",
             "level_data.json: /levels/2/1/Boss: the last level of a chapter must name its boss kind",
             "level_data.json: /levels/2/1/BossHp: the boss of the chapter's last level needs positive "
             "hit "
             "points"}},
        BrokenCase{"no_drawable_trap",
                   {"level_data.json: /levels/2/0: MaxTrap is 2 but no trap kind can be drawn: give a "
                    "kind with a "
                    "positive Max in trap_data.json a positive rate"}},
        BrokenCase{"max_trap_too_high",
                   {"level_data.json: /levels/2/0/MaxTrap: is 4 but the trap kinds this level draws "
                    "allow only 3 at "
                    "once (the sum of their Max)"}},
        BrokenCase{"non_positive_times",
                   {"level_data.json: /levels/2/0/PointInterval: must be positive",
                    "level_data.json: /levels/2/0/TrapInterval: must be positive"}},
        BrokenCase{"wrong_field_kind",
                   {"level_data.json: /levels/2/0/LevelType: expected a value name written as a text, got 1",
                    "level_data.json: /levels/2/0/PointRequire: expected a whole number, got \"five\""}},
        BrokenCase{"sets_differ",
                   {"level_data.json: /easyLevels/2: has 3 levels but levels has 2 (both sets share one "
                    "chapter map)"}},
        BrokenCase{
            "trap_order",
            {"trap_data.json: /rawData/trapRaws: must have exactly 5 rows (Gorlo, Gorlina, Krompa, "
             "SkreeBird, "
             "Zindle), has 4",
             "trap_data.json: /rawData/trapRaws/0/type: is Gorlina but row 0 must be Gorlo (the spawner "
             "pairs row i "
             "with the level's i-th rate)"}},
        BrokenCase{"trap_duration", {"trap_data.json: /rawData/trapRaws/2/Duration: must be positive"}},
        BrokenCase{"skin_row_order",
                   {"raw_skin_data.json: /rawSkins/2/SkinType: is YellowCaptain but row 2 must be "
                    "RedAstronaut (row index = "
                    "skin type)"}},
        BrokenCase{"boss_tables_disagree",
                   {"boss_data.json: /bossData/rawBosss/1/Boss: is Boss_Gorlo but level_data.json "
                    "/levels/2/8/Boss is Boss_Gorlina",
                    "boss_data.json: /bossData/rawBosss/5/HP: is 30 but level_data.json /levels/6/11/BossHp "
                    "is 26 (chapter 6)"}},
        BrokenCase{"remote_keys",
                   {"remote_config.json: the game's key \"movement_remote_type\" (INT) is missing",
                    "remote_config.json: the game reads \"is_show_ads_first_open\" as BOOL, the table has it "
                    "as INT"}},
        BrokenCase{"ads_wrong_kind",
                   {"ads.json: /isFakeAds: expected true or false, got \"yes\"; using the defaults"}},
        BrokenCase{"physics_malformed",
                   {"physics.json: not valid JSON: parse error at line 2, column 1: syntax error while parsing "
                    "value - unexpected end of input; expected '[', '{', or a literal; the physics keeps its "
                    "defaults"}},
        BrokenCase{"physics_field",
                   {"physics.json: /ignore/1/1: expected a whole number from 0 to 31, got 40",
                    "physics.json: /layers/12: expected \"Platform\" (the name the game's code gives layer 12), "
                    "got \"Platfrom\""}},
        BrokenCase{"materials_field",
                   {"templates/materials.json: /suit_red_lower: expected a colour \"#rrggbb\" or \"#rrggbbaa\", "
                    "or an object with \"color\", got \"#8f2a2\"; it is skipped"}},
        BrokenCase{"room_missing_field",
                   {"room.json: /respawnPoint: expected [x, y, z] (three numbers), got a list",
                    "room.json: /camera/fieldOfView: missing, expected a number from 1 to 179",
                    "room.json: /background/width: expected a number > 0, got 0"}},
        BrokenCase{"pool_unknown_template", {"object_pool.json: no template 'Trap/Nobody' for /traps/1 yet"}},
        BrokenCase{"layout_faults",
                   {"ui/revive_layout.json: /ReviveButton/size: expected [x, y] (two numbers), got \"big\"",
                    "ui/revive_layout.json: /ReviveHeart/sprite: picture \"no_such_picture\" is not in "
                    "sprites.json"}},
        BrokenCase{"picture_not_svg",
                   {"sprites.json: picture \"bg_ice\": art/bg_ice.svg is not an SVG picture"}},
        BrokenCase{"template_tuning",
                   {"templates/ufo.json: /duration: expected a number, got \"fast\"; the default is used"}},
        BrokenCase{"chapter_map_shape", {"ui/chapter_map.json: /chapters: expected a list, got 5"}},
        BrokenCase{"chapter_map_field",
                   {"ui/chapter_map.json: /chapters/1/nodes: expected a whole number >= 0, got 8.5"}},
        BrokenCase{
            "remote_row_field",
            {"remote_config.json: /RemoteConfigList/1/type: expected BOOL, INT or STRING (or 0, 1, 2), "
             "got \"FLOAT\"; using an empty table without fetch"}},
        BrokenCase{"preset_field",
                   {"ui/animations/in/fade_in.json: /data/fade/duration: expected a number, got \"slow\""}},
        BrokenCase{"texts_missing_keys",
                   {"text/en.json: /win.title: missing, expected a text",
                    "text/en.json: /gift.continue: missing, expected a text",
                    "text/en.json: /tutorial.move.jumpp: missing, expected a text"}},
        BrokenCase{"texts_broken",
                   {"text/fr.json: not valid JSON: parse error at line 4, column 1: syntax error while parsing "
                    "object - unexpected end of input; expected '}'",
                    "text/de.json: /gift.continue/mouse: unknown device, expected touch, keyboard or gamepad",
                    "text/de.json: /map.plya: unknown field, expected a key of text/en.json"}},
        BrokenCase{"reward_skin_name",
                   {"level_reward_data.json: /progressRewards/1/SkinName: \"blueDog\" is not a skin name "
                    "(written exactly "
                    "as the ImposterSkinType value)"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.fixture); });

TEST(DataCheck, MalformedJsonIsReportedOnceWithoutFollowUps) {
    // This fixture has a test of its own because the table above cannot state that nothing else
    // was reported.
    const BrokenData data("malformed_json");
    const CheckResult result = Check(data.Path());
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.report.find("trap_data.json: not valid JSON: "), std::string::npos) << result.report;
    // The summary must say exactly 1 problem. Had the checks that use the trap table gone on to
    // complain about its absence, the number would be higher and this text would not be found.
    EXPECT_NE(result.report.find("Data check: 1 problem in "), std::string::npos) << result.report;
}

TEST(DataCheck, MissingFileIsReported) {
    const BrokenData data("");
    // Deletes the file from the temporary copy; the shipped folder stays as it is for the other
    // tests.
    fs::remove(data.Path() / "raw_skin_data.json");
    const CheckResult result = Check(data.Path());
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.report.find("raw_skin_data.json: missing file"), std::string::npos) << result.report;
}

TEST(DataCheck, MissingPictureFileIsReported) {
    const BrokenData data("");
    // The picture goes, but sprites.json still names it, so the fault is expected under
    // sprites.json, where the dangling entry stands, and not under the art folder.
    fs::remove(data.Path() / "art" / "ad_icon.svg");
    const CheckResult result = Check(data.Path());
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.report.find("sprites.json: picture \"ad_icon\": art/ad_icon.svg is not a file\n"),
              std::string::npos)
        << result.report;
}

TEST(DataCheck, ShortListsOfPicturesAndTextsAreReported) {
    const BrokenData data("");
    // Replaces the shipped file in the copy. Seven tutDes entries are one short of the eight
    // required, and the second chapterTutDes entry, index 1, is an empty text. Both faults must
    // appear in the same report, so finding the first may not end the check of this file.
    testsupport::WriteFileText(
        data.Path() / "tutorial_description_data.json",
        R"({"tutDes": ["a", "b", "c", "d", "e", "f", "g"], "chapterTutDes": ["a", ""], "boosterTutDes": ["a", "b", "c"]})");
    const CheckResult result = Check(data.Path());
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(
        result.report.find("tutorial_description_data.json: /tutDes: has 7 entries but needs at least 8"),
        std::string::npos)
        << result.report;
    EXPECT_NE(result.report.find("tutorial_description_data.json: /chapterTutDes/1: must not be empty"),
              std::string::npos)
        << result.report;
}

} // namespace
