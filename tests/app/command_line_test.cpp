/*
 * Checks how a list of argument strings becomes run options or an exit code, without starting the
 * game. All tests but the argv one go through ParseArgs, which parses into new options and
 * captures what is written to the two streams. An accepted line must set result.run and leave the
 * error text empty. A refused one must exit with 2 and explain itself in the error text, while
 * --help and --version exit with 0 and answer on the output stream. Accepted and refused lines sit
 * in two tables, so a new case is one row.
 */
#include "app/command_line.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using app::CommandLine;
using app::Options;

namespace {

// Everything one parse leaves behind. The stream texts are held as strings, so they outlast the
// streams, which are local to ParseArgs.
struct Parsed {
    CommandLine::Result result;
    Options options;
    std::string out;
    std::string err;
};

// Starts from default options and empty streams on each call, so no row of a table can see what an
// earlier row set or printed.
Parsed ParseArgs(const std::vector<std::string>& args) {
    Parsed p;
    std::ostringstream out;
    std::ostringstream err;
    p.result = CommandLine::Parse(args, p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

std::string FirstLine(const std::string& text) {
    // Without a newline find gives npos, and substr then takes the whole text, so a single
    // unfinished line comes back as it is.
    return text.substr(0, text.find('\n'));
}

TEST(CommandLineTest, NoArgumentsRunsWithEverythingUnset) {
    const Parsed p = ParseArgs({});
    // Stops the test here if the line was refused, since the options below say something only
    // about an accepted parse.
    ASSERT_TRUE(p.result.run);
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.seed);
    EXPECT_FALSE(p.options.start);
    EXPECT_FALSE(p.options.ads);
    EXPECT_FALSE(p.options.logLevel);
    EXPECT_FALSE(p.options.window);
    EXPECT_FALSE(p.options.botSkill);
    // A path has no separate unset state in these checks: an empty one means the option was not
    // given.
    EXPECT_TRUE(p.options.saveDir.empty());
    EXPECT_TRUE(p.out.empty());
    EXPECT_TRUE(p.err.empty());
}

TEST(CommandLineTest, GoodArgumentsFillTheOptions) {
    testsupport::TempDir dir;
    const std::string input = (dir / "input.jsonl").string();
    // The file has to exist before the parse, because --input with a missing file is refused, as a
    // row of the next test shows.
    testsupport::WriteFileText(input, "");
    const std::string data = dir.path().string();

    // Each row pairs a command line with the check of its own options. The repeated --frames row
    // fixes that the last value wins: 5, then 9, gives 9. The skills 0, 0.5 and 1 are exact in
    // binary, so EXPECT_EQ can compare them without a tolerance.
    const struct {
        std::vector<std::string> args;
        std::function<void(const Options&)> check;
    } cases[] = {
        {{"--headless", "--frames", "60"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 60);
         }},
        {{"--frames=0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0); }},
        {{"--frames", "5", "--frames", "9"}, [](const Options& o) { EXPECT_EQ(o.frames, 9); }},
        {{"--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--seed", "4294967295"}, [](const Options& o) { EXPECT_EQ(o.seed, 4294967295u); }},
        {{"--start", "1-0"},
         [](const Options& o) {
             // A failed ASSERT returns from this lambda only. It keeps the lines below from
             // reading through an empty start, and the loop still goes on to the next row.
             ASSERT_TRUE(o.start);
             EXPECT_EQ(o.start->chapter, 1);
             EXPECT_EQ(o.start->level, 0);
         }},
        // The table decides later whether chapter 12 exists.
        {{"--start", "12-34"},
         [](const Options& o) {
             ASSERT_TRUE(o.start);
             EXPECT_EQ(o.start->chapter, 12);
             EXPECT_EQ(o.start->level, 34);
         }},
        {{"--save-dir", "/some/where", "--data-dir", data},
         [&](const Options& o) {
             // The save folder is accepted though the test does not create it, while the data
             // folder must exist, which is why data is the temporary folder.
             EXPECT_EQ(o.saveDir, "/some/where");
             EXPECT_EQ(o.dataDir, data);
         }},
        {{"--input", input, "--record", "rec.jsonl", "--bot"},
         [&](const Options& o) {
             EXPECT_EQ(o.inputFile, input);
             // The recording is a file to be written, so unlike the input it need not exist yet.
             EXPECT_EQ(o.recordFile, "rec.jsonl");
             EXPECT_TRUE(o.bot);
         }},
        {{"--trace", "t.jsonl", "--remote-config", "https://example.org/rc.json"},
         [](const Options& o) {
             EXPECT_EQ(o.traceFile, "t.jsonl");
             EXPECT_EQ(o.remoteConfig, "https://example.org/rc.json");
         }},
        {{"--ads", "fake"}, [](const Options& o) { EXPECT_EQ(o.ads, app::AdsMode::Fake); }},
        {{"--ads", "simulated"}, [](const Options& o) { EXPECT_EQ(o.ads, app::AdsMode::Simulated); }},
        {{"--screenshot", "shot.png", "--screenshot-frame", "120"},
         [](const Options& o) {
             // The frame goes together with a file name: --screenshot-frame on its own is refused
             // in the next test.
             EXPECT_EQ(o.screenshotFile, "shot.png");
             EXPECT_EQ(o.screenshotFrame, 120);
         }},
        {{"--fullscreen", "--window", "1280x720"},
         [](const Options& o) {
             // The two window options do not exclude each other; both values are kept.
             EXPECT_TRUE(o.fullscreen);
             ASSERT_TRUE(o.window);
             EXPECT_EQ(o.window->width, 1280);
             EXPECT_EQ(o.window->height, 720);
         }},
        {{"--log-level", "warning"},
         [](const Options& o) { EXPECT_EQ(o.logLevel, engine::LogLevel::Warning); }},
        {{"--log-level", "exception"},
         [](const Options& o) { EXPECT_EQ(o.logLevel, engine::LogLevel::Exception); }},
        {{"--check-data"}, [](const Options& o) { EXPECT_TRUE(o.checkData); }},
        {{"--bot", "--bot-skill", "0.5"}, [](const Options& o) { EXPECT_EQ(o.botSkill, 0.5f); }},
        {{"--bot-skill", "0"}, [](const Options& o) { EXPECT_EQ(o.botSkill, 0.0f); }},
        {{"--bot-skill=1"}, [](const Options& o) { EXPECT_EQ(o.botSkill, 1.0f); }},
        {{"--language", "pt-BR"}, [](const Options& o) { EXPECT_EQ(o.language, "pt-BR"); }},
        {{"--gallery", "shots/screens"}, [](const Options& o) { EXPECT_EQ(o.galleryDir, "shots/screens"); }},
        // The browser page's address options arrive in this form.
        {{"--start=1-2", "--bot=1", "--seed=5", "--ads=simulated"},
         [](const Options& o) {
             // Flags take a value in this form too: --bot=1 switches the bot on, and the row after
             // this one has --bot=0 leave it off.
             ASSERT_TRUE(o.start);
             EXPECT_EQ(o.start->chapter, 1);
             EXPECT_EQ(o.start->level, 2);
             EXPECT_TRUE(o.bot);
             EXPECT_EQ(o.seed, 5u);
             EXPECT_EQ(o.ads, app::AdsMode::Simulated);
         }},
        {{"--bot=0"}, [](const Options& o) { EXPECT_FALSE(o.bot); }},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) {
            joined += a + " ";
        }
        // Adds the row's command line to any failure below, including those raised inside check,
        // which would otherwise not tell which row was running.
        SCOPED_TRACE(joined);
        const Parsed p = ParseArgs(c.args);
        // This ASSERT is in the test body, so one refused row ends the whole test and the rows
        // after it are not tried.
        ASSERT_TRUE(p.result.run) << p.err;
        EXPECT_TRUE(p.err.empty());
        c.check(p.options);
    }
}

TEST(CommandLineTest, BadArgumentsExitWithTwoAndOneLineThenTheUsage) {
    // Paths that exist on no machine, or that this test makes.
    testsupport::TempDir dir;
    // A regular file to misuse: the rows give it where a folder is wanted, and as the parent of a
    // path that can then not exist.
    testsupport::WriteFileText(dir / "a-file", "x");
    const std::string aFile = (dir / "a-file").string();
    // mentions is text the error line must contain. It is mostly the option's name; where the
    // reason matters it is a piece of the wording, such as "is a file". Several rows sit just past
    // a limit: seed 4294967296 is one more than the largest accepted, and skill 1.01 is just over
    // 1.
    const struct {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--frames", "x"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--start", "0-1"}, "--start"},
        {{"--start", "1--1"}, "--start"},
        {{"--start", "1-"}, "--start"},
        {{"--start", "-0"}, "--start"},
        {{"--start", "a-b"}, "--start"},
        {{"--start", "1-2-3"}, "--start"},
        {{"--start", "3"}, "--start"},
        {{"--start", "99999999999-0"}, "--start"},
        {{"--window", "1280"}, "--window"},
        {{"--window", "0x720"}, "--window"},
        {{"--window", "1280x"}, "--window"},
        {{"--log-level", "debug"}, "--log-level"},
        {{"--ads", "real"}, "--ads"},
        {{"--screenshot-frame", "5"}, "--screenshot"},
        {{"--screenshot", "s.png", "--screenshot-frame", "soon"}, "--screenshot-frame"},
        {{"--input", "/no/such/input.jsonl"}, "--input"},
        {{"--data-dir", "/no/such/folder"}, "--data-dir"},
        {{"--save-dir", ""}, "--save-dir"},
        {{"--trace", ""}, "--trace"},
        {{"--save-dir", aFile}, "is a file"},
        {{"--save-dir", aFile + "/save"}, "is a file"},
        {{"--trace", "/no/such/folder/t.jsonl"}, "--trace"},
        {{"--trace", dir.path().string()}, "not a regular file"},
        {{"--trace", aFile + "/t.jsonl"}, "--trace"},
        {{"--bot-skill", "1.01"}, "--bot-skill"},
        {{"--bot-skill", "-0.1"}, "--bot-skill"},
        {{"--bot-skill", "half"}, "--bot-skill"},
        {{"--bot-skill", "nan"}, "--bot-skill"},
        {{"--bot-skill", "0.5x"}, "--bot-skill"},
        {{"--bot-skill"}, "--bot-skill"},
        // A language names a file in the data folder: never a path.
        {{"--language", "../../etc/passwd"}, "--language"},
        {{"--language", "en/x"}, "--language"},
        {{"--language", ""}, "--language"},
        {{"--gallery", aFile}, "is a file"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"stray"}, "stray"},
    };
    const std::string usage = CommandLine::Usage();
    for (const auto& c : cases) {
        // front() needs a row with at least one argument, so an empty args list must not be added
        // to this table. The second argument is shown only when there is one.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const Parsed p = ParseArgs(c.args);
        EXPECT_FALSE(p.result.run);
        EXPECT_EQ(p.result.exitCode, 2);
        // Even the usage goes to the error stream here; the output stream carries it only when
        // --help asks for it.
        EXPECT_TRUE(p.out.empty());
        const std::string line = FirstLine(p.err);
        // rfind with position 0 can match only at the very start, so this is a "begins with" test,
        // and a prefix further along the line gives npos.
        EXPECT_EQ(line.rfind("starhop: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.mentions), std::string::npos) << line;
        // The +1 steps over the newline. After "starhop: bad", 12 characters long, the usage must
        // start at index 13 and fill the rest, so a second error line or anything after the usage
        // fails.
        EXPECT_EQ(p.err.substr(line.size() + 1), usage);
    }
}

TEST(CommandLineTest, HelpListsEveryOptionAndExitsZero) {
    const Parsed p = ParseArgs({"--help"});
    EXPECT_FALSE(p.result.run);
    EXPECT_EQ(p.result.exitCode, 0);
    EXPECT_TRUE(p.err.empty());
    for (const char* option : {"--headless",      "--frames",
                               "--seed",          "--save-dir",
                               "--data-dir",      "--start",
                               "--input",         "--record",
                               "--bot",           "--trace",
                               "--remote-config", "--ads",
                               "--screenshot",    "--screenshot-frame",
                               "--fullscreen",    "--window",
                               "--log-level",     "--check-data",
                               "--language",      "--gallery",
                               "--version",       "--help"}) {
        // Looked up one by one so that a failure names the option the help text lacks.
        EXPECT_NE(p.out.find(option), std::string::npos) << option;
    }
    // Help and refusals share one text: the same Usage() is what the test above expects after the
    // error line.
    EXPECT_EQ(p.out, CommandLine::Usage());
}

TEST(CommandLineTest, VersionPrintsTheProgramAndItsVersion) {
    const Parsed p = ParseArgs({"--version"});
    EXPECT_FALSE(p.result.run);
    EXPECT_EQ(p.result.exitCode, 0);
    // Starting from a std::string makes + join text. The version comes from the macro, so a new
    // version needs no change here.
    EXPECT_EQ(p.out, std::string("starhop ") + STARHOP_VERSION + "\n");
}

TEST(CommandLineTest, ArgvFormSkipsTheProgramName) {
    const char* argv[] = {"/usr/bin/starhop", "--headless", "--frames", "3"};
    Options o;
    std::ostringstream out;
    std::ostringstream err;
    // The count includes the program name, as in main, and must match the array. If the name were
    // not skipped, it would be a stray argument and the line would be refused.
    const CommandLine::Result r = CommandLine::Parse(4, argv, o, out, err);
    ASSERT_TRUE(r.run) << err.str();
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 3);
}

} // namespace
