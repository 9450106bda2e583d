/*
 * Writes a mode's output and keeps it from replacing an input. `setInputs` has to run before a
 * mode writes, as outputs are checked against the list it stores; a save then checks, notes
 * whether the target is standard output, and writes. The answer of `outputIsStandardOutput`
 * therefore means something only after a save.
 */
#include "app/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "util/AtomicFile.h"
#include "util/FileError.h"
#include "util/FileWrite.h"
#include "util/SameFile.h"

namespace rigmere::CLI {

namespace {

std::vector<NamedInput> currentInputs;
bool writingToStandardOutput = false;

// Taken before the writing: a list replaces its file, after which the path
// no longer names what standard output holds open.
bool namesStandardOutput(const std::string& output) {
    struct stat target {}, standardOutput {};
    // Equal device and inode mean the same file. An output that does not exist yet fails `stat`
    // and counts as a different one.
    return ::stat(output.c_str(), &target) == 0 && ::fstat(STDOUT_FILENO, &standardOutput) == 0 &&
           target.st_dev == standardOutput.st_dev && target.st_ino == standardOutput.st_ino;
}

[[noreturn]] void refuse(const std::string& output, const std::string& role, const std::string& input) {
    throw FileError("The file \u201C" + output + "\u201D couldn\u2019t be saved: it is the same file as " + role +
                    " \u201C" + input + "\u201D, and Rigmere never writes over a file it reads.");
}

}  // namespace

void setInputs(std::vector<NamedInput> inputs) {
    currentInputs = std::move(inputs);
    // Keeps an earlier mode's answer from carrying over.
    writingToStandardOutput = false;
}

bool outputIsStandardOutput() { return writingToStandardOutput; }

void refuseInputAsOutput(const std::string& output) {
    for (const NamedInput& input : currentInputs)
        if (auto read = SameFile::readFileAt(output, input.path))
            refuse(output, read->member ? input.role + "\u2019s file" : input.role, read->path);
}

void saveList(const std::string& output, std::string_view text) {
    refuseInputAsOutput(output);
    writingToStandardOutput = namesStandardOutput(output);
    writeFileAtomically(output, text);
}

void savePdf(const std::string& output, std::string_view bytes) {
    // Checked again although the PDF modes ask earlier, as the file at that path may have changed
    // during the drawing.
    refuseInputAsOutput(output);
    writingToStandardOutput = namesStandardOutput(output);
    writeFileInPlace(output, bytes);
}

}  // namespace rigmere::CLI
