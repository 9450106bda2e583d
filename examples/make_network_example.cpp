// Writes the shipped network-monitor system file of the festival stage, the
// network that examples/festival-stage.xml is plugged into. Needs only the
// fixture generators; build and run from the repository root:
//   g++ -std=c++20 -Itests/fixtures examples/make_network_example.cpp -o /tmp/make_network_example
//   /tmp/make_network_example examples/festival-stage-network.json
#include <fstream>
#include <iostream>
#include <string>

#include "network/PortolanGenerator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_network_example <out.json>\n";
        return 2;
    }
    std::string text = portolanfixture::systemFile(portolanfixture::festivalStage());
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
    if (!out.flush()) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    std::cout << "wrote " << argv[1] << " (" << text.size() << " bytes)\n";
    return 0;
}
