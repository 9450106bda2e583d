// Writes the shipped intercom examples: a configuration save, a Support Info
// snapshot carrying it, and an event-log export. Needs only the fixture
// generators and zlib; build and run from the repository root:
//   g++ -std=c++20 -Itests/fixtures examples/make_intercom_examples.cpp -lz -o /tmp/make_intercom_examples
//   /tmp/make_intercom_examples examples
#include <fstream>
#include <iostream>
#include <string>

#include "intercom/ArcadiaGenerator.h"

using namespace rigmere::intercomtest;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_intercom_examples <folder>\n";
        return 2;
    }
    std::string folder = argv[1];
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        std::cout << "wrote " << folder << "/" << name << " (" << bytes.size() << " bytes)\n";
    };
    ShowOptions options;
    options.roles = 24;
    options.channels = 8;
    options.keysPerRole = 4;
    std::string save = showSave(options);
    write("riverside-arena_2024-05-01_14-30.cca", save);
    write("riverside-arena-support.zip", snapshotZip(save));
    write("riverside-arena-events.csv", eventLogCsv());
    return 0;
}
