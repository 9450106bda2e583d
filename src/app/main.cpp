#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "util/FontFolders.h"

#ifdef RIGMERE_WINDOWS
#include "app/WindowDispatch.h"
#include "windows/shell/Application.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The "wrote" lines warn when the report typeface is missing; tell that from
    // the font files alone, so lists and dumps start no GUI.
    namespace ff = rigmere::FontFolders;
    rigmere::CLI::setReportFontsAvailable(
        ff::holdsReportFaces(ff::filesToRegister(ff::applicationFontsFolder(ff::executableFolder()))));
    std::optional<int> code = rigmere::CLI::run(args, std::cout, std::cerr);
    if (code) return *code;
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
