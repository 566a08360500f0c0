#pragma once

// Runs the built starhop executable as a child process, the way a player or
// a script would, for tests of the whole program.

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

struct Exit {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs STARHOP_BINARY with `args` in `workDir`; its output and error
// streams go to files there, so a long output cannot block the child. With a
// `bound`, a child still running after that much wall time is killed and
// the test fails.
inline Exit RunStarhop(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                       std::chrono::seconds bound = std::chrono::seconds(0)) {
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
    if (bound.count() > 0) {
        const auto giveUp = std::chrono::steady_clock::now() + bound;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "starhop still ran after " << bound.count() << " s; killed";
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } else {
        ::waitpid(pid, &status, 0);
    }
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFileText(outPath);
    result.err = ReadFileText(errPath);
    return result;
}

} // namespace testsupport
