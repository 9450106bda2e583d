#include "app/OutputFile.h"

#include <dirent.h>
#include <optional>
#include <sys/stat.h>

#include "util/AtomicFile.h"
#include "util/FileError.h"
#include "util/FileWrite.h"

namespace rigmere::CLI {

namespace {

std::vector<NamedInput> currentInputs;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

[[noreturn]] void refuse(const std::string& output, const std::string& role, const std::string& input) {
    throw FileError("The file \u201C" + output + "\u201D couldn\u2019t be saved: it is the same file as " + role +
                    " \u201C" + input + "\u201D, and Rigmere never writes over a file it reads.");
}

// The member of the folder at `folder` that is `output`, if any. Hidden
// names are never read from a folder, so they are no inputs.
std::optional<std::string> memberThatIs(const std::string& folder, const struct stat& output) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name.starts_with(".")) continue;
        struct stat member {};
        if (::fstatat(::dirfd(listing), entry->d_name, &member, 0) == 0 && sameFile(member, output)) {
            found = (folder.ends_with("/") ? folder : folder + "/") + std::string(name);
            break;
        }
    }
    ::closedir(listing);
    return found;
}

}  // namespace

void setInputs(std::vector<NamedInput> inputs) { currentInputs = std::move(inputs); }

void refuseInputAsOutput(const std::string& output) {
    struct stat target {};
    if (::stat(output.c_str(), &target) != 0 || S_ISDIR(target.st_mode)) return;  // nothing there to overwrite
    for (const NamedInput& input : currentInputs) {
        struct stat read {};
        if (::stat(input.path.c_str(), &read) != 0) continue;
        if (sameFile(read, target)) refuse(output, input.role, input.path);
        if (S_ISDIR(read.st_mode))
            if (auto member = memberThatIs(input.path, target)) refuse(output, input.role + "\u2019s file", *member);
    }
}

void saveList(const std::string& output, std::string_view text) {
    refuseInputAsOutput(output);
    writeFileAtomically(output, text);
}

void savePdf(const std::string& output, std::string_view bytes) {
    refuseInputAsOutput(output);
    writeFileInPlace(output, bytes);
}

}  // namespace rigmere::CLI
