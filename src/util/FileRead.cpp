/*
 * Opens regular files only and reads them through one descriptor, so size, time and identity
 * describe the very file the bytes come from. A FileStream takes its descriptor from
 * openRegularFile and closes it in its destructor; readUpTo and readRest both loop over read,
 * which retries interrupted calls. They share the descriptor's position, so readRest gives the
 * whole file only when handed what was read earlier. Failures leave as a FileError built by fail.
 */
#include "util/FileRead.h"

#include <algorithm>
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
    throw FileError("The file \u201C" + path + "\u201D couldn\u2019t be opened: " + reason + ".", reason);
}

[[noreturn]] void fail(const std::string& path, int error) { fail(path, std::strerror(error)); }

// Trailing slashes go first, so "/a/b/" gives "b"; a path with no slash is its own name.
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

}  // namespace

int openRegularFile(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe waits for its writer before fstat
    // could tell what it is.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail(path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Closing may overwrite errno, so the reason is kept before it.
        int error = errno;
        ::close(fd);
        fail(path, error);
    }
    // Nothing owns the descriptor yet, so a refusal has to close it before passing on.
    try {
        refuseAllButRegularFiles(path, info);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // Non-blocking mode was wanted for the opening alone; the caller gets an ordinary blocking
    // descriptor.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// The descriptor is opened while members are initialised: if that throws, the destructor doesn't
// run and there is nothing to close.
FileStream::FileStream(const std::string& path)
    : path_(path), fileName_(lastComponent(path)), fd_(openRegularFile(path)) {
    struct stat info {};
    if (::fstat(fd_, &info) == 0) {
        // Microseconds since the epoch: 2 s and 5,000,000 ns give 2,005,000.
        modified_ = Instant{static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000 + info.st_mtim.tv_nsec / 1000};
        if (info.st_size > 0) sizeWhenOpened_ = static_cast<size_t>(info.st_size);
    }
    identity_ = FileIdentity::ofDescriptor(fd_);
}

FileStream::~FileStream() { ::close(fd_); }

// May return fewer bytes than asked before the end, so callers loop until 0. A capacity of 0 also
// returns 0 and would look like the end.
size_t FileStream::read(char* into, size_t capacity) {
    for (;;) {
        ssize_t got = ::read(fd_, into, capacity);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) fail(path_, errno);
    }
}

std::string FileStream::readUpTo(size_t count) {
    std::string bytes;
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        fail(path_, "there isn\u2019t enough memory to read it");
    }
    size_t have = 0;
    while (have < count) {
        size_t got = read(bytes.data() + have, count - have);
        if (got == 0) break;
        have += got;
    }
    bytes.resize(have);
    return bytes;
}

FileContents FileStream::readRest(std::string start) {
    FileContents contents;
    contents.fileName = fileName_;
    contents.modified = modified_;
    contents.identity = identity_;
    try {
        // Read straight into place: the size the file had is nearly always
        // the size it has, and one more read then finds its end.
        std::string& bytes = contents.bytes;
        bytes = std::move(start);
        size_t have = bytes.size();
        // The noted size may be smaller than what was handed in, and resizing to it alone would
        // cut those bytes off.
        bytes.resize(std::max(sizeWhenOpened_, have));
        for (;;) {
            // A full buffer leaves no room to ask for more, so the end is looked for with a small
            // separate read. A file still at its noted size then never grows the string; if 100
            // bytes turn up after 10,000, the string becomes 10,100 + 5,050 = 15,150 bytes.
            if (have == bytes.size()) {
                char probe[1 << 12];
                size_t got = read(probe, sizeof probe);
                if (got == 0) break;
                bytes.append(probe, got);
                have = bytes.size();
                bytes.resize(have + std::max<size_t>(have / 2, sizeof probe));
                continue;
            }
            size_t got = read(bytes.data() + have, bytes.size() - have);
            if (got == 0) break;
            have += got;
        }
        // Drops the unfilled tail, as when the file shrank after opening.
        bytes.resize(have);
    } catch (const std::bad_alloc&) {
        fail(path_, "there isn\u2019t enough memory to read it");
    } catch (const std::length_error&) {
        fail(path_, "there isn\u2019t enough memory to read it");
    }
    return contents;
}

FileContents readWholeFile(const std::string& path) { return FileStream(path).readRest(); }

}  // namespace rigmere
