#pragma once
// Running the real program as a child process, for what an in-process run
// cannot show: a hang, its peak memory, a full or closed standard output, a
// file-size limit.
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

namespace rigmere::childtest {

enum class Stdout { pipe, devFull, closed, file };

// Where the child's files go: the file its standard output is (for
// Stdout::file), and a file-size limit it runs under (`ulimit -f`).
struct ChildFiles {
    std::string stdoutFile;
    std::optional<rlim_t> sizeLimit;
};

struct ChildResult {
    std::optional<int> code;  // none when it had to be killed, or died of a signal
    bool timedOut = false;
    std::string out;
    std::string err;
    long peakKilobytes = 0;
};

inline void readAvailable(int fd, std::string& into, bool& open) {
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, size_t(n));
            continue;
        }
        if (n == 0) open = false;
        return;
    }
}

// Changes to the child's environment: a value sets the variable, none removes it.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs the program with `args`, killing it after `limit`.
inline ChildResult runProgram(const std::vector<std::string>& args, Stdout stdoutKind = Stdout::pipe,
                              std::chrono::milliseconds limit = std::chrono::seconds(30),
                              const EnvironmentChanges& changes = {}, const ChildFiles& files = {}) {
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return {};
    // Everything the child needs is made before the fork: a threaded parent's
    // child may not allocate.
    std::string program = RIGMERE_BINARY;
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool changed = false;
        for (const auto& change : changes) changed = changed || text.starts_with(change.first + "=");
        if (!changed) environment.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value) environment.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (stdoutKind == Stdout::pipe) ::dup2(outPipe[1], 1);
        if (stdoutKind == Stdout::devFull) {
            int full = ::open("/dev/full", O_WRONLY);
            ::dup2(full, 1);
        }
        if (stdoutKind == Stdout::closed) ::close(1);
        if (stdoutKind == Stdout::file) {
            int file = ::open(files.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(file, 1);
            ::close(file);
        }
        if (files.sizeLimit) {
            struct rlimit limit {*files.sizeLimit, *files.sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::dup2(errPipe[1], 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ::fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
    ChildResult result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool outOpen = true, errOpen = true;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        ::poll(fds, 2, 10);
        if (outOpen) readAvailable(outPipe[0], result.out, outOpen);
        if (errOpen) readAvailable(errPipe[0], result.err, errOpen);
        if (::wait4(pid, &status, WNOHANG, &usage) == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
    }
    if (outOpen) readAvailable(outPipe[0], result.out, outOpen);
    if (errOpen) readAvailable(errPipe[0], result.err, errOpen);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    if (!result.timedOut && WIFEXITED(status)) result.code = WEXITSTATUS(status);
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

}  // namespace rigmere::childtest
