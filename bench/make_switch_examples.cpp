// Writes the shipped switch rig examples into a folder:
//   make_switch_examples <dir>
// giving <dir>/riverside-switches-before/ and <dir>/riverside-switches/ (a
// folder of configurations each) and <dir>/riverside-arena-engage-backup.zip.
#include <cstdio>
#include <filesystem>
#include <string>

#include "switches/RigExamples.h"
#include "Smoke.h"

namespace {

// Opens for writing from scratch, so an existing file is replaced. Folders are not created here;
// the caller must have made them.
bool write(const std::filesystem::path& path, const std::string& data) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), out) == data.size();
    return std::fclose(out) == 0 && ok;
}

// Deletes the folder with everything in it first, so no configuration from an earlier run stays
// beside the new ones. A folder that does not exist yet is no error. If a file fails, the rest are
// skipped and the folder stays partly filled.
bool writeFolder(const std::filesystem::path& folder, bool after) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& file : rigmere::fixtures::riversideRig(after))
        if (!write(folder / file.name, file.text)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_switch_examples <dir>\n");
        return 2;
    }
    std::filesystem::path dir = rigmere::bench::smokeRun(argc, argv) ? rigmere::bench::smokeFolder() : argv[1];
    // The order matters: `writeFolder` creates `dir` along with its subfolders, so the zip,
    // written last, finds its folder even when `dir` was not there before.
    bool ok = writeFolder(dir / "riverside-switches-before", false) && writeFolder(dir / "riverside-switches", true) &&
              write(dir / "riverside-arena-engage-backup.zip", rigmere::fixtures::riversideBackup());
    return ok ? 0 : 1;
}
