#pragma once
// A benchmark started as `<program> --smoke` runs its work once on its
// smallest input and exits 0. The test build runs every program of bench/
// that way, under the sanitizers, to prove it still builds, runs and ends
// well; its figures are not checked there. The smallest input is kept small
// enough to take a few seconds in that build.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

namespace rigmere::bench {

inline bool smoke = false;

// Whether the program was started as `<program> --smoke`; remembered for
// the helpers below and the best-of timers, which then run once.
inline bool smokeRun(int argc, char** argv) {
    smoke = argc == 2 && std::strcmp(argv[1], "--smoke") == 0;
    return smoke;
}

// The sizes a table of figures runs over: all of them, or in a smoke run
// `smallest` alone.
template <typename T>
std::vector<T> sizes(std::initializer_list<T> all, T smallest) {
    return smoke ? std::vector<T>{smallest} : std::vector<T>(all);
}

// How many runs a figure takes the best of: `count`, or one in a smoke run.
inline int runs(int count) { return smoke ? 1 : count; }

// A folder of its own in the temporary folder for what a smoke run writes,
// removed when the program ends.
inline std::string smokeFolder() {
    static const struct Folder {
        std::string path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "rigmere-bench-XXXXXX").string();
            if (::mkdtemp(pattern.data())) path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

}  // namespace rigmere::bench
