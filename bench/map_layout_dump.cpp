// Development aid: writes the laid-out signal-flow map of a preset file, or
// of a generated rig ("dense <devices>", "rig-like <devices>", "festival
// <devices>"), as canonical JSON, the screen layout and then the print one,
// one line each: two builds' dumps compared byte for byte show a change to
// the layout's speed left its result alone.
//
//   map_layout_dump <preset.xml> | map_layout_dump dense|rig-like|festival <devices>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "diagrams/layout/MapLayout.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "util/CanonicalJson.h"
#include "Smoke.h"

using namespace rigmere;

int main(int argc, char** argv) {
    // A smoke run dumps a generated rig of two devices.
    char festival[] = "festival", two[] = "2";
    char* smokeArguments[] = {argv[0], festival, two};
    if (bench::smokeRun(argc, argv)) argc = 3, argv = smokeArguments;
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_layout_dump <preset.xml> | dense|rig-like|festival <devices>\n");
        return 2;
    }
    const std::string what = argv[1];
    std::string xml;
    if ((what == "dense" || what == "rig-like" || what == "festival") && argc > 2) {
        presetfixture::RigOptions options;
        options.devices = std::atoi(argv[2]);
        options.hears = what == "dense" ? 64 : what == "rig-like" ? 4 : 0;
        if (what == "festival") options.channels = 16;
        xml = presetfixture::makePreset(options);
    } else {
        std::ifstream in(what, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        xml = text.str();
    }
    PresetIndex index{PresetParser::parse(std::string_view(xml), what, std::nullopt)};
    for (const MapMetrics* metrics : {&MapMetrics::screen, &MapMetrics::print}) {
        const MapLayout map(index, *metrics);
        std::printf("%s\n", CanonicalJson::write(map.toJson()).c_str());
    }
    return 0;
}
