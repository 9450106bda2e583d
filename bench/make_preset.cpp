// Writes a generated Dante preset of N devices × 64 channels to a file or to
// standard output:  make_preset [devices] [out.xml]
// The shipped example examples/festival-stage.xml is `make_preset 36`.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "preset/PresetGenerator.h"

int main(int argc, char** argv) {
    presetfixture::RigOptions options;
    if (argc > 1) {
        options.devices = std::atoi(argv[1]);
        if (options.devices < 1 || options.devices > 100000) {
            std::fprintf(stderr, "usage: make_preset [devices 1-100000] [out.xml]\n");
            return 2;
        }
    }
    std::string xml = presetfixture::makePreset(options);
    FILE* out = argc > 2 ? std::fopen(argv[2], "wb") : stdout;
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    bool ok = std::fwrite(xml.data(), 1, xml.size(), out) == xml.size();
    if (out != stdout) ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
