// Writes the shipped Engage tech-support example (a zip) to a file or to
// standard output:  make_engage_example [out.zip]
// The shipped file is `make_engage_example examples/riverside-arena-techsupport.zip`;
// a test checks that the file and the generator agree.
#include <cstdio>
#include <string>

#include "switches/EngageGenerator.h"
#include "Smoke.h"

int main(int argc, char** argv) {
    std::string zip = rigmere::engagetest::riversideArenaTechSupport();
    const std::string path = rigmere::bench::smokeRun(argc, argv) ? rigmere::bench::smokeFolder() + "/techsupport.zip"
                             : argc > 1                           ? argv[1]
                                                                  : "";
    FILE* out = !path.empty() ? std::fopen(path.c_str(), "wb") : stdout;
    if (!out) {
        std::perror(path.c_str());
        return 1;
    }
    bool ok = std::fwrite(zip.data(), 1, zip.size(), out) == zip.size();
    if (out != stdout) ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
