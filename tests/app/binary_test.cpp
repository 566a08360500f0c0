// Runs the built `starhop` executable as a user would.
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using nlohmann::json;
using testsupport::ReadFileText;
using testsupport::TempDir;

namespace {

struct Exit {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs STARHOP_BINARY with `args` in `workDir`; stdout and stderr go to
// files there so a long output cannot block the child.
Exit RunStarhop(const std::vector<std::string>& args, const std::filesystem::path& workDir) {
    const std::string outPath = (workDir / "stdout.txt").string();
    const std::string errPath = (workDir / "stderr.txt").string();
    std::vector<std::string> argvStore = {STARHOP_BINARY};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    Exit result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || ::chdir(workDir.c_str()) != 0) {
            ::_exit(127);
        }
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return result;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFileText(outPath);
    result.err = ReadFileText(errPath);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(StarhopBinaryTest, HeadlessRunWritesAValidTraceAndSaves) {
    TempDir dir;
    const std::filesystem::path save = dir / "save";
    const Exit e = RunStarhop(
        {"--headless", "--frames", "60", "--seed", "7", "--trace", "t.jsonl", "--save-dir", save.string()},
        dir.path());

    ASSERT_EQ(e.code, 0) << e.err;
    const std::vector<std::string> lines = Lines(ReadFileText(dir / "t.jsonl"));
    ASSERT_FALSE(lines.empty());
    bool sawSeed = false;
    int64_t lastFrame = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const json record = json::parse(line, nullptr, false);
        ASSERT_TRUE(record.is_object());
        ASSERT_TRUE(record.contains("frame") && record["frame"].is_number_integer());
        ASSERT_TRUE(record.contains("kind") && record["kind"].is_string());
        const int64_t frame = record["frame"].get<int64_t>();
        EXPECT_GE(frame, lastFrame);
        EXPECT_LE(frame, 60);
        lastFrame = frame;
        if (record["kind"] == "log" && record.value("text", "").find("seed 7") != std::string::npos) {
            sawSeed = true;
        }
    }
    EXPECT_TRUE(sawSeed);
    // Quitting after the last frame saves the stored settings.
    EXPECT_TRUE(std::filesystem::exists(save / "settings.json"));
}

TEST(StarhopBinaryTest, BadArgumentExitsWithTwoAndTheUsage) {
    TempDir dir;
    const Exit e = RunStarhop({"--frames", "x"}, dir.path());
    EXPECT_EQ(e.code, 2);
    EXPECT_TRUE(e.out.empty());
    const std::vector<std::string> lines = Lines(e.err);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("--frames"), std::string::npos) << lines[0];
    EXPECT_NE(e.err.find("Usage: starhop"), std::string::npos);
}

TEST(StarhopBinaryTest, CheckDataReportsOnTheDataFolder) {
    TempDir dir;
    const Exit sound = RunStarhop({"--check-data"}, dir.path());
    EXPECT_EQ(sound.code, 0) << sound.out;

    const std::filesystem::path empty = dir / "empty-data";
    std::filesystem::create_directories(empty);
    const Exit broken = RunStarhop({"--check-data", "--data-dir", empty.string()}, dir.path());
    EXPECT_EQ(broken.code, 1);
    EXPECT_FALSE(broken.out.empty());
}

TEST(StarhopBinaryTest, VersionGoesToStandardOutput) {
    TempDir dir;
    const Exit e = RunStarhop({"--version"}, dir.path());
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.out, std::string("starhop ") + STARHOP_VERSION + "\n");
}

} // namespace
