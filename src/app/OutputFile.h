#pragma once
#include <string>
#include <string_view>
#include <vector>

// Writing the command line's one output, never over a file it reads.
namespace rigmere::CLI {

// A file the running mode reads, with the words that name its part in the
// command ("the input", "the --notes file", …).
struct NamedInput {
    std::string role;
    std::string path;
};

// The inputs of the mode about to run; a folder stands for the files in it.
void setInputs(std::vector<NamedInput> inputs);

// Whether the mode's output went to the file, pipe or device that standard
// output is (`/dev/stdout`, or the file standard output was sent to): the
// result lines then leave by standard error, so that the bytes written stay
// the result alone.
bool outputIsStandardOutput();

// Throws FileError when `output` is one of the inputs, however it is reached
// (the same path, another spelling of it, a hard or symbolic link).
void refuseInputAsOutput(const std::string& output);

// A list, replaced atomically.
void saveList(const std::string& output, std::string_view text);
// A PDF, written in place.
void savePdf(const std::string& output, std::string_view bytes);

}  // namespace rigmere::CLI
