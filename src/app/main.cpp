#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#ifdef RIGMERE_WINDOWS
#include "app/WindowPhotographer.h"
#endif
#include "util/FontFolders.h"

int main(int argc, char** argv) {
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
    // No command-line work: this build has no windowed application to start,
    // so say how it is used instead.
    std::cerr << rigmere::CLI::usage << '\n';
    return 2;
}
