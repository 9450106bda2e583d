#pragma once
#include <stdexcept>
#include <string>

namespace rigmere {

// An error whose message is a whole sentence meant for the user. Readers
// derive their own error types from it; the command line prints
// "error: " + what(), windows show it in an alert.
class UserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rigmere
