#include "util/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/UserError.h"

namespace rigmere {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw UserError("The file \u201C" + path + "\u201D couldn\u2019t be opened: " + std::strerror(error) + ".");
}

std::string lastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace

FileContents readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(path, errno);

    FileContents contents;
    contents.fileName = lastComponent(path);
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        contents.modified = Instant{static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000 + info.st_mtim.tv_nsec / 1000};
        if (S_ISREG(info.st_mode) && info.st_size > 0) contents.bytes.reserve(static_cast<size_t>(info.st_size));
    }

    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            fail(path, error);
        }
        contents.bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return contents;
}

}  // namespace rigmere
