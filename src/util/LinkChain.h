#pragma once
#include <string>

namespace rigmere {

// The folder part of a path as written: "." for a bare name, "/" for a
// name in the root.
std::string folderOfPath(const std::string& path);

// Where a chain of symbolic links starting at `path` ends: the name that
// opening `path` reaches (`path` itself when it is no link), each link's
// target taken relative to the link's own folder. `error` (errno) when the
// chain has no end: a loop, or a link that cannot be read.
struct LinkChainEnd {
    std::string name;
    int error = 0;

    static LinkChainEnd of(const std::string& path);
};

}  // namespace rigmere
