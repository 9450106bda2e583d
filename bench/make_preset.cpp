// Writes a generated Dante preset of N devices × 64 channels to a file or to
// standard output:  make_preset [--dense | --rig-like] [devices] [out.xml]
// The shipped example examples/festival-stage.xml is `make_preset 36`.
// --dense subscribes every receive channel, each receiver hearing 64 other
// devices (64 wires a device on the map); --rig-like the same with each
// receiver hearing 4 devices.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "preset/PresetGenerator.h"
#include "Smoke.h"

int main(int argc, char** argv) {
    presetfixture::RigOptions options;
    std::string smokeFile;
    if (rigmere::bench::smokeRun(argc, argv)) {
        options.devices = 2;
        smokeFile = rigmere::bench::smokeFolder() + "/preset.xml";
        argc = 1;
    }
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--dense") == 0) options.hears = 64, ++arg;
    else if (arg < argc && std::strcmp(argv[arg], "--rig-like") == 0) options.hears = 4, ++arg;
    if (arg < argc) {
        options.devices = std::atoi(argv[arg++]);
        if (options.devices < 1 || options.devices > 100000) {
            std::fprintf(stderr, "usage: make_preset [--dense | --rig-like] [devices 1-100000] [out.xml]\n");
            return 2;
        }
    }
    std::string xml = presetfixture::makePreset(options);
    const std::string path = !smokeFile.empty() ? smokeFile : arg < argc ? argv[arg] : "";
    FILE* out = !path.empty() ? std::fopen(path.c_str(), "wb") : stdout;
    if (!out) {
        std::perror(path.c_str());
        return 1;
    }
    bool ok = std::fwrite(xml.data(), 1, xml.size(), out) == xml.size();
    if (out != stdout) ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
