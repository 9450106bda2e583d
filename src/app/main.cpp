#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "app/CommandLine.h"
#include "app/Terminal.h"
#ifdef RIGMERE_WINDOWS
#include "app/WindowDispatch.h"
#include "app/WindowPhotographer.h"
#include "windows/shell/Application.h"
#endif
#include "util/FontFolders.h"

namespace {

// With standard output or error closed, the next file opened would take
// its number, and the result or an error line would be written into it.
// A read-only /dev/null holds the number instead, so writes to it still
// fail as they would on the closed descriptor.
void holdClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int held = ::open("/dev/null", O_RDONLY | O_NOCTTY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

// Every file a window reads keeps a descriptor for its identity, and the
// usual soft limit of open files (1,024) is far below what the system
// allows: the soft limit goes up to the hard one. Nothing here waits on
// descriptors with select(), which could not take the higher numbers.
void raiseOpenFileLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    const rlim_t soft = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) return;
    // A hard limit past what the kernel grants any process (fs.nr_open).
    limit.rlim_cur = std::max<rlim_t>(soft, std::min<rlim_t>(limit.rlim_max, rlim_t{1} << 20));
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Under a file-size limit (`ulimit -f`) a write past it would end the
// process by SIGXFSZ, in the middle of a file and, in a window, taking
// every open document with it. Ignored, the write fails with EFBIG instead,
// a write error like a full disk: said in a sentence, and what was written
// is removed.
void failWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

// Memory held back for the moment the system refuses one: the failed mode's
// objects are destroyed on the way to the error line, and some destructors
// (a parsed JSON tree's) allocate as they go. Were that to fail too, the
// process would abort instead of saying what happened.
char* heldBack = nullptr;

// The program's own lines, outside any mode, go out as the modes' lines do.
rigmere::CLI::Terminal& terminal() {
    static rigmere::CLI::Terminal terminal(std::cout, std::cerr);
    return terminal;
}

void releaseHeldBackMemory() {
    delete[] heldBack;
    heldBack = nullptr;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

#ifdef RIGMERE_QT_PROGRAM
// Lists and dumps are served by this program, which loads no Qt library and
// so starts in a fraction of the time and memory; everything else is the
// work of the program beside it that holds the Qt layers. In the build
// folder it stands next to this one; installed, in the prefix's libexec. It
// gets the environment as it is: a desktop's launch id (DESKTOP_STARTUP_ID)
// goes along, so that its first window ends the desktop's launch feedback.
[[noreturn]] void handOverToQtProgram(char** argv) {
    namespace fs = std::filesystem;
    const fs::path folder = rigmere::FontFolders::executableFolder();
    for (const fs::path& candidate : {folder / RIGMERE_QT_PROGRAM, folder.parent_path() / "libexec" / RIGMERE_QT_PROGRAM}) {
        ::execv(candidate.c_str(), argv);
        if (errno != ENOENT) {
            const int error = errno;
            std::exit(terminal().error("Rigmere couldn\u2019t start " + candidate.string() + ": " +
                                       std::strerror(error) + "."));
        }
    }
    std::exit(terminal().error("Rigmere\u2019s drawing and windows program (" RIGMERE_QT_PROGRAM
                               ") is missing from its installation."));
}
#endif

}  // namespace

int main(int argc, char** argv) {
    holdClosedStandardDescriptors();
    raiseOpenFileLimit();
    failWritesPastTheFileSizeLimit();
#ifdef RIGMERE_QT_PROGRAM
    if (!rigmere::CLI::needsOnlyCore(std::vector<std::string>(argv + 1, argv + argc))) handOverToQtProgram(argv);
#endif
    heldBack = new char[32 << 20];
    std::set_new_handler(releaseHeldBackMemory);
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        // The "wrote" lines warn when the report typeface is missing; tell that from
        // the font files alone, so lists and dumps start no GUI.
        namespace ff = rigmere::FontFolders;
        rigmere::CLI::setReportFontsAvailable(
            ff::holdsReportFaces(ff::filesToRegister(ff::applicationFontsFolder(ff::executableFolder()))));
#ifdef RIGMERE_WINDOWS
        rigmere::CLI::WindowPhotographer photographer(std::cout);
        rigmere::CLI::setPhotographer(&photographer);
#endif
        std::optional<int> code = rigmere::CLI::run(args, std::cout, std::cerr);
        if (code) return *code;
    } catch (const std::bad_alloc&) {
        // The modes name the file they were working on; this is the last net.
        return terminal().error("Rigmere ran out of memory.");
    }
#ifdef RIGMERE_WINDOWS
    // No command-line work: the windowed application, with what is left of
    // the arguments as the files and folders to open.
    if (!rigmere::shell::displayAvailable()) {
        return terminal().error("There is no display to show Rigmere's windows on.");
    }
    rigmere::shell::runApplication(argv[0], rigmere::CLI::operands(), rigmere::CLI::windowDispatch());
#else
    // This build has no windows, so say how it is used instead.
    std::cerr << rigmere::CLI::usage << '\n';  // the constant text alone, as --help prints it
    return 2;
#endif
}
