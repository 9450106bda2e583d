/*
 * Goes through the process's open descriptors on Linux, picks the TCP connections to one remote
 * port and marks those with data still queued. It closes nothing itself: the mark takes effect at
 * the later close, so the call has to come before the connection is closed.
 */
#include "feedback/FeedbackConnections.h"

#ifdef __linux__
#include <dirent.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#endif

namespace rigmere::FeedbackConnections {

#ifdef __linux__

namespace {

// The port is in host byte order. Sockets without a peer fail getpeername(), and local stream
// sockets drop out by address family.
bool isConnectionTo(int fd, int port) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) return false;
    int type = 0;
    socklen_t typeSize = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM) return false;
    sockaddr_storage peer{};
    socklen_t peerSize = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) return false;
    if (peer.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port) == port;
    if (peer.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port) == port;
    return false;
}

}  // namespace

void dropUnsentOnClose(int port) {
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (!descriptors) return;
    const int listing = ::dirfd(descriptors);
    while (const dirent* entry = ::readdir(descriptors)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor that this listing itself
        // opened.
        if (end == entry->d_name || *end != '\0' || fd == listing) continue;
        if (!isConnectionTo(int(fd), port)) continue;
        // Sent but not yet acknowledged counts too: it may have to go again.
        int unsent = 0;
        if (::ioctl(int(fd), SIOCOUTQ, &unsent) != 0 || unsent <= 0) continue;
        // Lingering switched on with a time of zero makes close() discard the queue and send a
        // reset.
        const linger resetOnClose{1, 0};
        ::setsockopt(int(fd), SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
    }
    ::closedir(descriptors);
}

#else

void dropUnsentOnClose(int) {}

#endif

}  // namespace rigmere::FeedbackConnections
