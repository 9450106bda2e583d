#include "util/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "util/FileError.h"

namespace rigmere {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw FileError("The file \u201C" + path + "\u201D couldn\u2019t be opened: " + reason + ".");
}

[[noreturn]] void fail(const std::string& path, int error) { fail(path, std::strerror(error)); }

std::string lastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// A pipe would wait for a writer for ever and a device such as /dev/zero
// never ends, so only regular files are read. A folder keeps the system's
// own reason.
void refuseAllButRegularFiles(const std::string& path, const struct stat& info) {
    if (S_ISREG(info.st_mode)) return;
    if (S_ISDIR(info.st_mode)) fail(path, EISDIR);
    if (S_ISFIFO(info.st_mode)) fail(path, "it is a pipe, not a regular file");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) fail(path, "it is a device, not a regular file");
    if (S_ISSOCK(info.st_mode)) fail(path, "it is a socket, not a regular file");
    fail(path, "it is not a regular file");
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

int openRegularFile(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe waits for its writer before fstat
    // could tell what it is.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail(path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        fail(path, error);
    }
    try {
        refuseAllButRegularFiles(path, info);
    } catch (...) {
        ::close(fd);
        throw;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

FileContents readWholeFile(const std::string& path) {
    Descriptor fd(openRegularFile(path));

    FileContents contents;
    contents.fileName = lastComponent(path);
    struct stat info {};
    try {
        if (::fstat(fd.get(), &info) == 0) {
            contents.modified =
                Instant{static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000 + info.st_mtim.tv_nsec / 1000};
            if (info.st_size > 0) contents.bytes.reserve(static_cast<size_t>(info.st_size));
        }

        char buffer[1 << 16];
        for (;;) {
            ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
            if (got == 0) break;
            if (got < 0) {
                if (errno == EINTR) continue;
                fail(path, errno);
            }
            contents.bytes.append(buffer, static_cast<size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        fail(path, "there isn\u2019t enough memory to read it");
    } catch (const std::length_error&) {
        fail(path, "there isn\u2019t enough memory to read it");
    }
    return contents;
}

}  // namespace rigmere
