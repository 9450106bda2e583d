#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace rigmere::CLI {

// Runs the command line on the arguments after the program name and returns
// the process exit code: 0 done, 1 a file could not be read, 2 usage error.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace rigmere::CLI
