// Writes the shipped console examples into a folder:
//   make_console_examples <dir>
// giving <dir>/tour-show.ses, <dir>/Log.txt and <dir>/engine-a_20240315_091500.ddr.
#include <cstdio>
#include <string>

#include "console/ConsoleExamples.h"
#include "Smoke.h"

namespace {

// Returns true only if every byte was written and the file closed without error. The folder must
// exist, since `fopen` creates only the file.
bool write(const std::string& path, const void* data, size_t size) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(data, 1, size, out) == size;
    // `fclose` stands first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail to reach the disk only then.
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_console_examples <dir>\n");
        return 2;
    }
    using namespace rigmere::fixtures;
    std::string dir = rigmere::bench::smokeRun(argc, argv) ? rigmere::bench::smokeFolder() : argv[1];
    auto session = exampleSession();
    auto log = exampleLog();
    auto report = exampleReport();
    // Stops at the first failure, leaving the files already written in place.
    bool ok = write(dir + "/tour-show.ses", session.data(), session.size()) &&
              write(dir + "/Log.txt", log.data(), log.size()) &&
              write(dir + "/engine-a_20240315_091500.ddr", report.data(), report.size());
    return ok ? 0 : 1;
}
