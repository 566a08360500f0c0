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
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testsupport {

// Variables set in the child's environment, over what it inherits.
using Environment = std::vector<std::pair<std::string, std::string>>;

struct Exit {
    int code = -1;
    std::string out;
    std::string err;
};

// Starts STARHOP_BINARY with `args` in `workDir` and returns its process id
// (-1 when it could not); its output and error streams go to files there,
// so a long output cannot block the child.
inline pid_t StartStarhop(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                          const Environment& environment = {}) {
    const std::string outPath = (workDir / "stdout.txt").string();
    const std::string errPath = (workDir / "stderr.txt").string();
    std::vector<std::string> argvStore = {STARHOP_BINARY};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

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
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
    }
    return pid;
}

// The exit code of `pid` (128 + the signal when one ended it), or -1 when
// it has not ended within `seconds` of wall time.
inline int WaitForExit(pid_t pid, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 || std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Runs STARHOP_BINARY with `args` in `workDir` to its end. With a `bound`,
// a child still running after that much wall time is killed and the test
// fails.
inline Exit RunStarhop(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                       std::chrono::seconds bound = std::chrono::seconds(0), const Environment& environment = {}) {
    Exit result;
    const pid_t pid = StartStarhop(args, workDir, environment);
    if (pid < 0) {
        return result;
    }
    if (bound.count() > 0) {
        result.code = WaitForExit(pid, static_cast<double>(bound.count()));
        if (result.code < 0) {
            ADD_FAILURE() << "starhop still ran after " << bound.count() << " s; killed";
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            result.code = 128 + SIGKILL;
        }
    } else {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = ReadFileText(workDir / "stdout.txt");
    result.err = ReadFileText(workDir / "stderr.txt");
    return result;
}

} // namespace testsupport
