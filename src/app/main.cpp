#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/CommandLine.h"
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

// Memory held back for the moment the system refuses one: the failed mode's
// objects are destroyed on the way to the error line, and some destructors
// (a parsed JSON tree's) allocate as they go. Were that to fail too, the
// process would abort instead of saying what happened.
char* heldBack = nullptr;

void releaseHeldBackMemory() {
    delete[] heldBack;
    heldBack = nullptr;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

}  // namespace

int main(int argc, char** argv) {
    holdClosedStandardDescriptors();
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
        return rigmere::CLI::failed("Rigmere ran out of memory.", std::cerr);
    }
#ifdef RIGMERE_WINDOWS
    // No command-line work: the windowed application, with what is left of
    // the arguments as the files and folders to open.
    if (!rigmere::shell::displayAvailable()) {
        std::cerr << "error: There is no display to show Rigmere's windows on.\n";
        return 1;
    }
    return rigmere::shell::runApplication(argv[0], rigmere::CLI::operands(), rigmere::CLI::windowDispatch());
#else
    // This build has no windows, so say how it is used instead.
    std::cerr << rigmere::CLI::usage << '\n';
    return 2;
#endif
}
