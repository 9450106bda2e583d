#pragma once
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

}  // namespace rigmere
