#include "app/CommandLine.h"

#include <ostream>

namespace rigmere::CLI {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    err << "usage: rigmere --help\n";
    return 2;
}

}  // namespace rigmere::CLI
