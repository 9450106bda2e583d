#include "windows/common/BackgroundThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rigmere::BackgroundThread {

namespace {

// Above the default 0: scheduled after the window's threads, never starved
// while a core is free.
constexpr int backgroundNice = 10;

}  // namespace

void yieldsToWindow() {
    // On Linux a thread's nice value is its own, and the threads it starts take it.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), backgroundNice);
}

}  // namespace rigmere::BackgroundThread
