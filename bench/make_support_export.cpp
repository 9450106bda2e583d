// Writes a generated Dante Controller support-data export (a zip) to a file
// or to standard output:  make_support_export [devices] [out.zip]
// The shipped example is `make_support_export 12
// examples/DanteControllerSupport-20240305-140709.zip`; the archive's name
// carries its capture time.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "live/SupportExportGenerator.h"
#include "Smoke.h"

int main(int argc, char** argv) {
    supportfixture::ExportOptions options;
    std::string smokeFile;
    if (rigmere::bench::smokeRun(argc, argv)) {
        options.devices = 2;
        smokeFile = rigmere::bench::smokeFolder() + "/support.zip";
        argc = 1;
    }
    if (argc > 1) {
        options.devices = std::atoi(argv[1]);
        if (options.devices < 1 || options.devices > 100000) {
            std::fprintf(stderr, "usage: make_support_export [devices 1-100000] [out.zip]\n");
            return 2;
        }
    }
    std::string zip = supportfixture::supportZip(options);
    const std::string path = !smokeFile.empty() ? smokeFile : argc > 2 ? argv[2] : "";
    FILE* out = !path.empty() ? std::fopen(path.c_str(), "wb") : stdout;
    if (!out) {
        std::perror(path.c_str());
        return 1;
    }
    bool ok = std::fwrite(zip.data(), 1, zip.size(), out) == zip.size();
    if (out != stdout) ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
