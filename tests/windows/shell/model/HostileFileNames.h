#pragma once
#include <string>
#include <vector>

// File names a careless or hostile sender may give a file, each with the
// text every place that names the file shows for it.
namespace rigmere::shell::hostile {

struct HostileFileName {
    const char* what;
    std::string name;
    std::string shown;
};

inline const std::vector<HostileFileName>& fileNames() {
    static const std::vector<HostileFileName> names = {
        {"override", "bad-\u202Edenepo.xml", "bad-denepo.xml"},
        {"BEL and ESC", "Sub\aAmp\x1B[31m.xml", "Sub\uFFFDAmp\uFFFD[31m.xml"},
        {"line feed", "two\nlines.xml", "two\uFFFDlines.xml"},
        {"BEL, line feed and override", "nm\abel\nlf\u202Eevil.ses", "nm\uFFFDbel\uFFFDlfevil.ses"},
        {"231 characters", std::string(120, 'a') + std::string(107, 'z') + ".xml",
         std::string(40, 'a') + "\u2026" + std::string(35, 'z') + ".xml"},
    };
    return names;
}

}  // namespace rigmere::shell::hostile
