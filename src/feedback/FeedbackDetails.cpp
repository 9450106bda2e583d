/*
 * Gathers facts about the program and the machine and writes them as one line of text. Values come
 * from small system files, and each is cleaned by valueText(), which makes an unreadable file and
 * a blank value look alike: absent. Machine::current() collects them and line() decides what is
 * left out, so one missing fact does not affect the others.
 */
#include "feedback/FeedbackDetails.h"

#include <QLocale>
#include <algorithm>
#include <vector>

#include "feedback/FeedbackFiles.h"
#include "util/Utf8.h"

namespace rigmere::FeedbackDetails {

namespace {

const std::string separator = " \u00B7 ";

// The text before the first zero byte, as UTF-8, without its line end and
// surrounding blanks.
std::optional<std::string> valueText(const std::optional<std::string>& bytes) {
    if (!bytes) return std::nullopt;
    // Without a zero byte find() gives npos, and substr() then takes the whole text.
    std::string text = utf8::repair(std::string_view(*bytes).substr(0, bytes->find('\0')));
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// One value of an os-release file, unquoted.
std::optional<std::string> osRelease(const std::string& file, const std::string& key) {
    std::optional<std::string> bytes = FeedbackFiles::read(file);
    if (!bytes) return std::nullopt;
    size_t start = 0;
    while (start < bytes->size()) {
        size_t end = bytes->find('\n', start);
        if (end == std::string::npos) end = bytes->size();
        std::string_view line(bytes->data() + start, end - start);
        start = end + 1;
        // Comparing the key together with its "=" keeps VERSION from matching a VERSION_ID line.
        if (line.substr(0, key.size() + 1) != key + "=") continue;
        std::string_view value = line.substr(key.size() + 1);
        // The length check keeps a lone quote from counting as both opening and closing. "12" in
        // quotes is four characters, of which the middle two are kept.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        // The first matching line decides; if its value is blank, the rest of this file is not
        // searched.
        return valueText(std::string(value));
    }
    return std::nullopt;
}

// The second file is also asked when the first exists but lacks the key or has it blank.
std::optional<std::string> systemValue(const std::string& key) {
    if (auto value = osRelease("/etc/os-release", key)) return value;
    return osRelease("/usr/lib/os-release", key);
}

// A version's third number is written only when it is 1 or more.
std::string versionText(const std::string& version) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() == 3 && !parts[2].empty() && std::all_of(parts[2].begin(), parts[2].end(), [](char c) { return c == '0'; })) {
        return parts[0] + "." + parts[1];
    }
    return version;
}

bool present(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

Bundle Bundle::main() {
#ifdef RIGMERE_VERSION
    return Bundle{RIGMERE_VERSION, std::nullopt};
#else
    return Bundle{};
#endif
}

Machine Machine::current() {
    Machine machine;
    machine.systemName = systemValue("NAME");
    machine.systemVersion = systemValue("VERSION_ID");
    machine.systemBuild = sysctl("kernel.osrelease");
    machine.model = valueText(FeedbackFiles::read("/sys/devices/virtual/dmi/id/product_name"));
    machine.locale = QLocale::system().name().toStdString();
    return machine;
}

std::optional<std::string> sysctl(const std::string& name) {
    // Dots are the separators here, so a name that brings its own slash is turned down.
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::string path = "/proc/sys/" + name;
    // 10 is the length of "/proc/sys/", so only the name is changed: "kernel.osrelease" becomes
    // "/proc/sys/kernel/osrelease".
    std::replace(path.begin() + 10, path.end(), '.', '/');
    return valueText(FeedbackFiles::read(path));
}

std::string line(const std::string& appName, const Bundle& bundle, const Machine& machine) {
    std::vector<std::string> parts;

    std::string application = appName;
    if (present(bundle.shortVersion)) application += " " + *bundle.shortVersion;
    if (present(bundle.version)) application += " (" + *bundle.version + ")";
    parts.push_back(application);

    // "Linux" fills in for an unknown name, so a version or build never stands alone.
    std::string system = present(machine.systemName) ? *machine.systemName : "Linux";
    if (present(machine.systemVersion)) system += " " + versionText(*machine.systemVersion);
    if (present(machine.systemBuild)) system += " (" + *machine.systemBuild + ")";
    parts.push_back(system);

    if (present(machine.model)) parts.push_back(*machine.model);
    parts.push_back(machine.locale);

    std::string joined;
    for (std::string& part : parts) {
        size_t first = part.find_first_not_of(' ');
        // Skipping blank parts before adding the separator avoids doubled ones, as with an empty
        // locale. Leading blanks go as well: an empty appName with version 2.1 gives " 2.1",
        // written as "2.1".
        if (first == std::string::npos) continue;
        if (!joined.empty()) joined += separator;
        joined += part.substr(first);
    }
    return joined;
}

}  // namespace rigmere::FeedbackDetails
