/*
 * Sorts a failure that is being handled by its type and throws it again in words that name the
 * input.
 */
#include "app/InputFile.h"

#include <new>
#include <stdexcept>

#include "util/FileError.h"

namespace rigmere::CLI {

namespace {

std::string nameOf(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void outOfMemory(const std::string& path) {
    throw FileError("The file \u201C" + path + "\u201D couldn\u2019t be opened: there isn\u2019t enough memory to read it.");
}

}  // namespace

void rethrowNamingInput(const std::string& path) {
    try {
        // Needs an exception in flight; without one a bare `throw` ends the program.
        throw;
    } catch (const FileError&) {
        throw;
    } catch (const std::bad_alloc&) {
        outOfMemory(path);
    } catch (const std::length_error&) {
        // A size no container can hold came from the file.
        outOfMemory(path);
    } catch (const UserError& error) {
        std::string_view sentence = error.what();
        // The added space makes the name match as a whole: for `shows/x.json`, "x.json is not"
        // passes, while "x.json5 is not" gets the path in front.
        if (sentence.starts_with(nameOf(path) + " ")) throw;
        throw FileError(path + ": " + std::string(sentence));
    } catch (const std::exception& error) {
        throw FileError(path + ": " + error.what());
    }
}

OpenedFile openPath(const std::string& path) {
    return readingInput(path, [&] { return OpenedFile::read(path); });
}

}  // namespace rigmere::CLI
