#include "util/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/FileError.h"
#include "util/LinkChain.h"

namespace rigmere {

namespace {

bool reservationsAllowed = true;

[[noreturn]] void fail(const std::string& path, int error) {
    const std::string reason = std::strerror(error);
    throw FileError("The file \u201C" + path + "\u201D couldn\u2019t be saved: " + reason + ".", reason);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the file the write opened, `written`, by the name `path` reaches
// it at through its links; only while that name still holds that very file,
// so nothing another program put there meanwhile is touched, and a file
// reached by no name (a deleted one behind the standard output) stays.
void removeWritten(const std::string& path, const struct stat& written) {
    const LinkChainEnd end = LinkChainEnd::of(path);
    struct stat named {};
    if (end.error != 0 || ::lstat(end.name.c_str(), &named) != 0) return;
    if (S_ISREG(named.st_mode) && sameFile(named, written)) ::unlink(end.name.c_str());
}

// Sets aside room for `size` bytes from the start of the file before any
// old byte is overwritten, so a full disk or a file-size limit is met
// while the file is still as it was. The system's error when that fails,
// the file's size then put back to `oldSize` (a reservation cut short may
// have grown it); 0 when the room is there, or when the file system cannot
// set room aside and the bytes must take their chance.
int reserve(int fd, off_t oldSize, size_t size) {
    if (size == 0 || !reservationsAllowed) return 0;
    int result = 0;
    do result = ::fallocate(fd, 0, 0, off_t(size));
    while (result != 0 && errno == EINTR);
    if (result == 0) return 0;
    const int error = errno;
    if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) return 0;
    ::ftruncate(fd, oldSize);
    return error;
}

// Writes the bytes over a regular file from its start and cuts off the old
// file's tail. Whether the file was made by this write decides what a
// failure before any old byte is overwritten leaves: nothing, or the old
// file.
void replaceRegularFile(const std::string& path, int fd, const struct stat& opened, bool made,
                        std::string_view bytes) {
    if (const int error = reserve(fd, opened.st_size, bytes.size())) {
        ::close(fd);
        if (made) removeWritten(path, opened);
        fail(path, error);
    }
    bool ok = writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return;
    removeWritten(path, opened);
    fail(path, error);
}

}  // namespace

void writeFileInPlace(const std::string& path, std::string_view bytes) {
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    // Not truncated on opening: the old bytes stay until there is room for the new.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) fail(path, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode))
        return replaceRegularFile(path, fd, opened, !existed || !sameFile(before, opened), bytes);
    bool ok = writeAll(fd, bytes);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) fail(path, error);
}

void FileWriteTesting::allowReservations(bool allowed) { reservationsAllowed = allowed; }

}  // namespace rigmere
