#pragma once
// What the command-line tests share: running the command line in-process and
// reading back the files it writes.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace rigmere::clitest {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Result {
    std::optional<int> code;
    std::string out;
    std::string err;
};

inline Result runCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    std::optional<int> code = CLI::run(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace rigmere::clitest
