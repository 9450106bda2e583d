/*
 * Builds in-memory console files for the page tests, all opened through ConsoleFile::open with a
 * name. Log text is put together from logLine calls and handed to logFileOf.
 */
#pragma once
#include <memory>
#include <string>

#include "../../../console/ConsoleTestData.h"
#include "console/ConsoleFile.h"

namespace rigmere::test {

inline std::shared_ptr<const ConsoleFile> consoleFileOf(const Bytes& bytes, const std::string& name) {
    return ConsoleFile::open(ByteView(bytes.data(), bytes.size()), name, std::nullopt);
}

inline std::shared_ptr<const ConsoleFile> richSessionFile(const std::string& name = "rich.ses") {
    // Static, so the session's bytes are built once and shared by every call, whatever name is
    // asked for.
    static const Bytes bytes = fixtures::richSession();
    return consoleFileOf(bytes, name);
}

inline std::shared_ptr<const ConsoleFile> logFileOf(const std::string& text, const std::string& name = "Log.txt") {
    Bytes bytes(text.begin(), text.end());
    return consoleFileOf(bytes, name);
}

// "14/03/2024 09:00:00 0000001002 <text>\n"
inline std::string logLine(const std::string& day, const std::string& time, const std::string& text) {
    // The line break is included, so calls can be joined with + into a log.
    return day + " " + time + " 0000001000 " + text + "\n";
}

}  // namespace rigmere::test
