/*
 * Creates a folder with its parents and turns a refusal into a message for the user, telling a
 * name already taken from other failures.
 */
#include "windows/common/model/OutputFolder.h"

#include <filesystem>
#include <system_error>

#include "util/UserError.h"

namespace rigmere::OutputFolder {

void make(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // create_directories returns false for a folder that already exists, so the second test is
    // what lets that case succeed.
    if (fs::create_directories(path, error) || fs::is_directory(path)) return;
    std::error_code statError;
    if (fs::exists(path, statError))
        throw UserError("\u201C" + path + "\u201D is a file, not a folder.");
    throw UserError("The folder \u201C" + path + "\u201D couldn\u2019t be created: " +
                    (error ? error.message() : std::string("it is not there after it was made")) + ".");
}

}  // namespace rigmere::OutputFolder
