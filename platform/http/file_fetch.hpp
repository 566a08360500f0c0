#pragma once

#include "engine/main_thread.hpp"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Reads a local file the way HttpClient fetches a body: on a worker thread,
// with a cap on the bytes kept, answering once on the main thread. Only a
// regular file is read: a FIFO, a device (/dev/zero) or a folder given where
// a file belongs is refused without being read, so it can neither block the
// game nor fill its memory.
class FileFetch final {
public:
    struct Result {
        bool ok = false;
        std::string body;
        std::string error; // why not ok, naming the path
    };
    using Callback = std::function<void(Result)>;

    FileFetch() = default;
    // Waits for the reads in progress (a regular file of at most the cap).
    ~FileFetch();
    FileFetch(const FileFetch&) = delete;
    FileFetch& operator=(const FileFetch&) = delete;

    // `onDone` runs on the main thread; the read counts as outside work
    // bounded by `bound`.
    void Read(std::filesystem::path path, std::size_t maxBytes, Callback onDone,
              std::chrono::milliseconds bound = std::chrono::seconds(10));

    // The read behind Read, on the calling thread. The open never waits (no
    // writer needed for a FIFO, no carrier for a device); a file longer than
    // maxBytes is refused.
    static Result ReadNow(const std::filesystem::path& path, std::size_t maxBytes);

private:
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

} // namespace platform
