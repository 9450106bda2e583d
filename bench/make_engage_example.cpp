// Writes the shipped Engage tech-support example (a zip) to a file or to
// standard output:  make_engage_example [out.zip]
// The shipped file is `make_engage_example examples/riverside-arena-techsupport.zip`;
// a test checks that the file and the generator agree.
#include <cstdio>
#include <string>

#include "switches/EngageGenerator.h"

int main(int argc, char** argv) {
    std::string zip = rigmere::engagetest::riversideArenaTechSupport();
    FILE* out = argc > 1 ? std::fopen(argv[1], "wb") : stdout;
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    bool ok = std::fwrite(zip.data(), 1, zip.size(), out) == zip.size();
    if (out != stdout) ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
