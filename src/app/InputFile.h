#pragma once
#include <string>

#include "app/OpenedFile.h"

// Reading the command line's inputs so that every failure names the file.
namespace rigmere::CLI {

// Called inside a catch block while the input at `path` was being read:
// throws the failure again so that it names the file. A sentence that does
// not begin with the file's name gets the path and ": " before it, a sentence
// that already names it (a file-system failure, "x.json is not …") passes
// unchanged, and running out of memory becomes a sentence of its own.
[[noreturn]] void rethrowNamingInput(const std::string& path);

// The result of `read()`, whose failures name the input at `path`.
template <class Read>
auto readingInput(const std::string& path, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (...) {
        rethrowNamingInput(path);
    }
}

// The input at `path` as the file-kind dispatch opens it.
OpenedFile openPath(const std::string& path);

}  // namespace rigmere::CLI
