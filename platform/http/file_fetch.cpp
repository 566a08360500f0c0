#include "platform/http/file_fetch.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

class Descriptor final {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileFetch::~FileFetch() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void FileFetch::Read(std::filesystem::path path, std::size_t maxBytes, Callback onDone,
                     std::chrono::milliseconds bound) {
    const engine::MainThread::Ticket ticket = engine::MainThread::BeginOutsideWork(bound);
#ifdef STARHOP_NO_THREADS
    // Without threads the read (of a file in memory, in the browser) is done
    // now; the answer still arrives on a later frame, as with a worker.
    Result now = ReadNow(path, maxBytes);
    if (!onDone) {
        engine::MainThread::EndOutsideWork(ticket);
        return;
    }
    engine::MainThread::PostAndEnd(ticket,
                                   [cb = std::move(onDone), r = std::move(now)]() mutable { cb(std::move(r)); });
    return;
#endif
    std::lock_guard lock(mutex_);
    workers_.emplace_back([path = std::move(path), maxBytes, onDone = std::move(onDone), ticket]() mutable {
        Result result = ReadNow(path, maxBytes);
        if (!onDone) {
            engine::MainThread::EndOutsideWork(ticket);
            return;
        }
        engine::MainThread::PostAndEnd(
            ticket, [cb = std::move(onDone), r = std::move(result)]() mutable { cb(std::move(r)); });
    });
}

FileFetch::Result FileFetch::ReadNow(const std::filesystem::path& path, std::size_t maxBytes) {
    Result result;
    const std::string name = path.string();
    // O_NONBLOCK so that opening a FIFO without a writer returns at once
    // instead of waiting for one; the type check below then refuses it.
    const Descriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        result.error = "cannot read " + name + ": " + std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.error = "cannot read " + name + ": " + std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = "cannot read " + name + ": it is " + KindOf(info.st_mode) + ", not a regular file";
        return result;
    }
    // One byte past the cap tells a file of exactly the cap from a longer one.
    std::string body;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = "cannot read " + name + ": " + std::strerror(errno);
            return result;
        }
        if (n == 0) {
            break;
        }
        body.append(buffer, static_cast<std::size_t>(n));
        if (body.size() > maxBytes) {
            result.error = "cannot read " + name + ": it is larger than " + std::to_string(maxBytes) + " bytes";
            return result;
        }
    }
    result.ok = true;
    result.body = std::move(body);
    return result;
}

} // namespace platform
