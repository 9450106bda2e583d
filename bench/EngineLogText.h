#pragma once
// A console engine log of a given number of lines, as the benchmarks of the
// log's reader and of its export read it: a day's clock running on, and a
// handful of messages in turn, one of which holds a password to be masked.
#include <cstdio>
#include <string>

namespace rigmere::bench {

inline std::string engineLogText(int lines) {
    std::string text = "SD7Q Log\r\n";
    text.reserve(size_t(lines) * 70);
    const char* messages[] = {"heartbeat ok", "loading session D:\\S\\show.ses", "starting session",
                              "AudioMaster switched to MASTER", "card 3 Rx error count 4", "user password=x"};
    char line[160];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "%02d/03/2024 %02d:%02d:%02d %010d %s\r\n", 1 + (i / 86400) % 28,
                      (i / 3600) % 24, (i / 60) % 60, i % 60, i, messages[i % 6]);
        text += line;
    }
    return text;
}

}  // namespace rigmere::bench
