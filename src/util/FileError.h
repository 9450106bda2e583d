#pragma once
#include <exception>
#include <string>

#include "util/UserError.h"

namespace rigmere {

// A failure to open, read or save a file whose sentence already names the
// file by its path, so the command line adds no name of its own.
class FileError : public UserError {
public:
    using UserError::UserError;
    FileError(const std::string& sentence, std::string reason) : UserError(sentence), reason_(std::move(reason)) {}

    // The system's own words for what went wrong ("No space left on device"),
    // when the sentence quotes them; empty otherwise.
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// What went wrong, for a line or an alert that names the file already
// ("show.xml: …", "The document “show.xml” could not be opened."): a
// FileError's reason as a sentence of its own ("No such file or
// directory."), so the name is not given twice; any other error's sentence
// as it is.
inline std::string failureAfterName(const std::exception& error) {
    const auto* file = dynamic_cast<const FileError*>(&error);
    if (!file || file->reason().empty()) return error.what();
    std::string sentence = file->reason();
    if (sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    return sentence + ".";
}

}  // namespace rigmere
