#pragma once
#include "util/UserError.h"

namespace rigmere {

// A failure to open, read or save a file whose sentence already names the
// file by its path, so the command line adds no name of its own.
class FileError : public UserError {
public:
    using UserError::UserError;
};

}  // namespace rigmere
