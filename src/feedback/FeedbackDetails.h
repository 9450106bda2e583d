#pragma once
#include <optional>
#include <string>

namespace rigmere::FeedbackDetails {

// The application's version keys.
struct Bundle {
    // The version people read ("2.1").
    std::optional<std::string> shortVersion;
    // The build number ("57").
    std::optional<std::string> version;

    // This program's: its release version, no build number.
    static Bundle main();
};

// What the running system says of itself.
struct Machine {
    // The operating system's name and version ("Debian GNU/Linux", "12"),
    // from os-release.
    std::optional<std::string> systemName;
    std::optional<std::string> systemVersion;
    // The kernel's release, standing for the system's build.
    std::optional<std::string> systemBuild;
    // The maker's name for the model of the machine, from its firmware.
    std::optional<std::string> model;
    // The identifier of the user's locale ("en_GB").
    std::string locale;

    static Machine current();
};

// One line describing the application, the system, the machine and the
// locale, parts joined by " · ", absent or empty ones left out; for example
// "Rigmere 2.1 (57) · Debian GNU/Linux 12 (6.1.0-18-amd64) · ThinkPad X1 · en_GB".
std::string line(const std::string& appName, const Bundle& bundle = Bundle::main(),
                 const Machine& machine = Machine::current());

// A kernel value by its dotted name ("kernel.osrelease"), without its line
// end; nothing when it cannot be read or is empty.
std::optional<std::string> sysctl(const std::string& name);

}  // namespace rigmere::FeedbackDetails
