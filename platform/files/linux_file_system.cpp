/*
 * Puts the engine's file operations on POSIX calls and turns errno into a status or a false return
 * with a message. ReadFile checks the opened descriptor rather than the path, so the file examined
 * is the file read. WriteNewFile creates, fills and flushes one file, and removes it again if a
 * step after the creation fails. Making the new name itself durable is a separate step: the caller
 * follows with SyncDirectory on the containing folder.
 */
#include "platform/files/linux_file_system.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string Name(const fs::path& p) {
    return p.filename().string();
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISLNK(mode)) {
        return "a link";
    }
    return "not a regular file";
}

// write may take fewer bytes than offered, so done marks where the next call resumes: if 4096 of
// 10000 bytes were taken, it starts at offset 4096 with 5904 left. On false, errno still holds the
// cause for the caller's message.
bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

LinuxFileSystem& LinuxFileSystem::Shared() {
    static LinuxFileSystem shared;
    return shared;
}

// The open never waits (a FIFO with no writer would hold the game forever)
// and only a regular file is read (a device such as /dev/zero never ends).
engine::FileRead LinuxFileSystem::ReadFile(const fs::path& path, size_t maxBytes) {
    using Status = engine::FileRead::Status;
    engine::FileRead r;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved first because lstat may overwrite errno. open follows links, so ENOENT also comes
        // from a link whose target is gone; only when lstat finds no entry either is the path
        // Missing.
        int err = errno;
        struct stat lst {};
        if (err == ENOENT && ::lstat(path.c_str(), &lst) != 0) {
            r.status = Status::Missing;
        } else {
            // A dangling link or a socket is a thing in the way, not a file.
            r.status = err == ENOENT || err == ENXIO ? Status::NotRegular : Status::Unreadable;
        }
        r.reason = ErrnoText(err);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        r.status = Status::Unreadable;
        r.reason = ErrnoText(err);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        r.status = Status::NotRegular;
        r.reason = std::string("it is ") + KindOf(st.st_mode);
        return r;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int err = errno;
            ::close(fd);
            r.status = Status::Unreadable;
            r.reason = ErrnoText(err);
            return r;
        }
        r.text.append(buffer, static_cast<size_t>(n));
        // Tested after each block, so a file of exactly maxBytes passes: with a cap of 10000,
        // reads of 8192 and 1808 end in Ok, and one byte more gives TooLarge.
        if (r.text.size() > maxBytes) {
            ::close(fd);
            r.text.clear();
            r.status = Status::TooLarge;
            r.reason = "larger than " + std::to_string(maxBytes) + " bytes";
            return r;
        }
    }
    ::close(fd);
    r.status = Status::Ok;
    return r;
}

bool LinuxFileSystem::WriteNewFile(const fs::path& path, std::string_view text, std::string& error,
                                   const std::function<void()>& written) {
    // O_EXCL fails if the name exists, even as a link, so nothing is overwritten. That failure
    // returns without unlink, since the entry was not created here.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + Name(path) + ": " + ErrnoText(errno);
        return false;
    }
    if (!WriteAll(fd, text)) {
        error = "cannot write " + Name(path) + ": " + ErrnoText(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    // At this point the kernel has every byte, but nothing has yet forced them to disk.
    if (written) {
        written();
    }
    if (::fsync(fd) != 0) {
        error = "cannot flush " + Name(path) + ": " + ErrnoText(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + Name(path) + ": " + ErrnoText(errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// fsync on a file does not cover its folder entry; a new or renamed file can vanish in a power cut
// until the folder is flushed too.
bool LinuxFileSystem::SyncDirectory(const fs::path& directory, std::string& error) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) {
        error = ErrnoText(errno);
    }
    ::close(fd);
    return ok;
}

fs::path LinuxFileSystem::UserDataDirectory(std::string_view application) {
    const std::string name(application);
    // Relative XDG paths are invalid by the base-directory rules and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return fs::path(xdg) / name;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / name;
    }
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        return fs::path(pw->pw_dir) / ".local" / "share" / name;
    }
    return fs::path(name + "-data");
}

void LinuxFileSystem::SaveStopPoint(std::string_view step, int saveNumber) {
    // Read once per process, so later changes to the variable have no effect.
    static const char* wanted = std::getenv("STARHOP_SAVE_STOP_AT");
    if (wanted == nullptr || *wanted == '\0') {
        return;
    }
    const std::string_view stopAt(wanted);
    const size_t colon = stopAt.find(':');
    // For "flush:3" the colon is at 5, so the step compared is "flush" and the number 3. Without a
    // colon, substr takes the whole text and the first save to reach that step ends the process.
    if (stopAt.substr(0, colon) != step) {
        return;
    }
    if (colon != std::string_view::npos) {
        const int nth = std::atoi(std::string(stopAt.substr(colon + 1)).c_str());
        if (nth != saveNumber) {
            return;
        }
    }
    ::kill(::getpid(), SIGKILL);
}

} // namespace platform
