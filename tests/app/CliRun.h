#pragma once
// What the command-line tests share: running the command line in-process and
// reading back the files it writes.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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

// Standard output sent elsewhere while a command line runs, as a shell's `>`
// or `|` sends it. Restore it before checking anything: a failed check
// prints on standard output.
class StandardOutputSentTo {
public:
    explicit StandardOutputSentTo(int target) : saved_(::dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        ::dup2(target, STDOUT_FILENO);
    }
    ~StandardOutputSentTo() { restore(); }
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

private:
    int saved_;
};

// What a run whose standard output went to the file at `sentTo` printed;
// the file is made empty first.
inline Result runCliWithStandardOutputIn(const std::vector<std::string>& args, const std::string& sentTo) {
    const int file = ::open(sentTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    StandardOutputSentTo sent(file);
    ::close(file);
    return runCli(args);
}

// What a run whose standard output went into a pipe printed, and the bytes
// that came through the pipe (fewer than it holds).
inline std::pair<Result, std::string> runCliIntoAPipe(const std::vector<std::string>& args) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    Result result;
    {
        StandardOutputSentTo sent(ends[1]);
        ::close(ends[1]);
        result = runCli(args);
    }
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(got));
    ::close(ends[0]);
    return {result, bytes};
}

// A fresh scratch folder per test, for the files the command line writes.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("rigmere-cli-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        CLI::setReportFontsAvailable(true);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string out(const std::string& name) const { return path(name); }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return path(name);
    }

    std::filesystem::path dir;
};

}  // namespace rigmere::clitest
