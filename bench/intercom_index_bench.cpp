// Builds the intercom index over generated systems of growing size (roles ×
// 12 keys, channels growing with them) and runs the per-channel queries the
// pages ask for every channel. Time per role should stay flat as the system
// grows.
#include <chrono>
#include <cstdio>
#include <string>

#include "intercom/IntercomIndex.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

// Indexed by role number modulo 12, and the types below modulo 6. As 12 is a multiple of 6, a
// department has the same type in every round: role 1 and role 13 are both SND with HKB-2X.
const char* const departments[] = {"LX", "SND", "VID", "CARP", "PROP", "SM", "PM", "SP", "FS-AUD", "RIG", "FOH", "MON"};
const char* const types[] = {"HRM-4X", "HKB-2X", "HBP-2X", "FSII-BP", "E-BP", "FSII-BP"};

// Uses no random numbers, so equal arguments give equal systems and runs can be compared.
// `channels` must be at least 1, because the channel numbers below are remainders of a division by
// it.
IntercomSystem makeSystem(int roles, int channels) {
    IntercomSystem system;
    system.channels.reserve(static_cast<size_t>(channels));
    for (int c = 1; c <= channels; ++c) system.channels.push_back({c, "Channel " + std::to_string(c), {}});
    system.roles.reserve(static_cast<size_t>(roles));
    for (int r = 0; r < roles; ++r) {
        IntercomRole role;
        role.id = r + 1;
        role.name = std::string(departments[r % 12]) + " " + std::to_string(r / 12 + 1);
        role.type = types[r % 6];
        role.device = IntercomDevice(role.type);
        for (int k = 0; k < 12; ++k) {
            // The sixth key is left empty. The empty entry still takes its place in the list, so
            // the keys after it keep their positions.
            if (k == 5) {
                role.keys.push_back(std::nullopt);
                continue;
            }
            IntercomKey key;
            key.kind = k == 11 ? IntercomKey::Kind::program : IntercomKey::Kind::channel;
            // Spreads the keys over the channels and stays within 1 to `channels`: with 66
            // channels, role index 3 and key 2 give (21 + 26) % 66 + 1 = 48.
            int64_t channel = (r * 7 + k * 13) % channels + 1;
            key.targets = {IntercomTarget::channel(channel, "Channel " + std::to_string(channel))};
            key.talkMode = k % 2 ? "latching" : "non-latching";
            key.activation = k % 3 ? "talklisten" : "talk";
            role.keys.push_back(std::move(key));
        }
        for (int s = 0; s < 20; ++s) role.settings.push_back({"setting" + std::to_string(s), "1", true, {}, std::nullopt});
        if (r % 10 == 0) role.program = IntercomRoleProgram{true, "", {(r % channels) + 1}, {}};
        system.roles.push_back(std::move(role));
    }
    return system;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%8s %9s %11s %11s %13s %13s\n", "roles", "channels", "build ms", "µs/role", "queries ms", "sources ms");
    // Scale 0 is the smoke run's system of a dozen roles.
    for (int scale : bench::sizes({1, 2, 4, 8}, 0)) {
        int roles = scale ? 250 * scale : 12;
        // The 4 keeps the count above zero at scale 0; scale 1 gives 66 channels for 250 roles.
        int channels = 62 * scale + 4;
        IntercomSystem system = makeSystem(roles, channels);

        auto start = Clock::now();
        // The system is moved into the index, so the queries below reach the channels through
        // `index.system()`. Generating it stays outside the timed part.
        IntercomIndex index(std::move(system));
        double build = msSince(start);

        start = Clock::now();
        // Adds up unlike sizes, so the sum is no meaningful count. It is printed at the end of the
        // row so that the result of every query is used.
        size_t total = 0;
        for (const auto& channel : index.system().channels) {
            total += index.uses(channel.id).size();
            total += index.holdersLine(channel.id).size();
        }
        total += index.unusedChannels().size();
        total += static_cast<size_t>(index.legendKeys().program.has_value());
        total += index.facts(nullptr).size();
        double queries = msSince(start);

        start = Clock::now();
        total += index.programSources().size();
        double sources = msSince(start);

        // Milliseconds times 1000 over the roles gives µs per role: 5 ms for 250 roles is 20.
        std::printf("%8d %9d %11.1f %11.2f %13.1f %13.1f   (%zu)\n", roles, channels, build, build * 1000 / roles, queries,
                    sources, total);
    }
    return 0;
}
