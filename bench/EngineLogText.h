#pragma once
// A console engine log of a given number of lines, as the benchmarks of the
// log's reader, its pages and its export read it: a day's clock running on,
// and six messages in turn.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace rigmere::bench {

using EngineLogMessages = std::array<const char*, 6>;

// The lines alone, each message in turn.
inline std::string engineLogLines(int lines, const EngineLogMessages& messages) {
    std::string text;
    size_t longest = 0;
    for (const char* message : messages) longest = std::max(longest, std::char_traits<char>::length(message));
    text.reserve(size_t(lines) * (longest + 36));
    std::string line(longest + 64, '\0');
    for (int i = 0; i < lines; ++i) {
        const int length = std::snprintf(line.data(), line.size(), "%02d/03/2024 %02d:%02d:%02d %010d %s\r\n",
                                         1 + (i / 86400) % 28, (i / 3600) % 24, (i / 60) % 60, i % 60, i,
                                         messages[size_t(i) % messages.size()]);
        text.append(line.data(), size_t(length));
    }
    return text;
}

// A whole log under its heading, one of whose messages holds a password to
// be masked.
inline std::string engineLogText(int lines) {
    return "SD7Q Log\r\n" + engineLogLines(lines, {"heartbeat ok", "loading session D:\\S\\show.ses", "starting session",
                                                   "AudioMaster switched to MASTER", "card 3 Rx error count 4",
                                                   "user password=x"});
}

}  // namespace rigmere::bench
