#include "windows/shell/QuitSignals.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "windows/common/Quitting.h"

namespace rigmere::shell {

namespace {

constexpr std::array<int, 3> quitSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe's writing end, for the handler; -1 when no one listens.
volatile sig_atomic_t writeEnd = -1;
struct sigaction before[quitSignals.size()];
// A signal came that the main thread has not yet acted on. Any thread may
// take the signal, so it is an atomic the handler may set.
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onQuitSignal(int) {
    const int saved = errno;
    const char byte = 1;
    signalled.store(true);
    // A full pipe already holds a request to quit: nothing is lost.
    if (writeEnd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    }
    errno = saved;
}

bool nonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

QuitSignals::QuitSignals() {
    if (::pipe(pipe_) != 0) return;
    if (!nonBlocking(pipe_[0]) || !nonBlocking(pipe_[1])) return;
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { received(); });
    writeEnd = pipe_[1];
    signalled.store(false);
    Quitting::watchWaiting([] { return signalled.exchange(false); });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // A slow call the signal breaks into goes on as if nothing came.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < quitSignals.size(); ++i) ::sigaction(quitSignals[i], &action, &before[i]);
}

QuitSignals::~QuitSignals() {
    if (notifier_) {
        for (size_t i = 0; i < quitSignals.size(); ++i) ::sigaction(quitSignals[i], &before[i], nullptr);
        writeEnd = -1;
        Quitting::watchWaiting({});
    }
    for (int fd : pipe_)
        if (fd >= 0) ::close(fd);
}

void QuitSignals::received() {
    // However many signals came, one quit.
    char bytes[64];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    signalled.store(false);
    Quitting::request();
}

}  // namespace rigmere::shell
