#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere {

// One program of a snapshot's program-presence table, with who listens to it.
struct IntercomLiveProgram {
    struct Listener {
        std::string name;
        int64_t level = 0;

        bool operator==(const Listener&) const = default;
    };

    std::string name;
    std::string id;
    std::vector<Listener> listeners;

    // The programs of one presence table in order of first appearance, each
    // with its listeners in natural name order. Never fails.
    static std::vector<IntercomLiveProgram> parse(std::string_view text);

    bool operator==(const IntercomLiveProgram&) const = default;
};

}  // namespace rigmere
