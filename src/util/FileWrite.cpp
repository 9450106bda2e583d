#include "util/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "util/FileError.h"

namespace rigmere {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    const std::string reason = std::strerror(error);
    throw FileError("The file \u201C" + path + "\u201D couldn\u2019t be saved: " + reason + ".", reason);
}

}  // namespace

void writeFileInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) fail(path, errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            fail(path, error);
        }
        done += size_t(n);
    }
    if (::close(fd) != 0) fail(path, errno);
}

}  // namespace rigmere
