// Lays out and draws the intercom roles report and the changes report of
// generated systems of growing size (roles × 12 keys). Both passes run each
// time; the time per role (and per change) should stay flat as the system
// doubles.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "drawing/GuiApplication.h"
#include "intercom/IntercomDiff.h"
#include "reports/IntercomChangesReport.h"
#include "reports/IntercomRolesReport.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

const char* const departments[] = {"LX", "SND", "VID", "CARP", "PROP", "SM", "PM", "SP", "RIG", "FOH", "MON", "FS"};
const char* const types[] = {"HRM-4X", "HKB-2X", "HBP-2X", "FSII-BP", "E-BP", "FSII-BP"};

// Two calls that differ only in `variant` give the same roles, ids, names and channels. Only the
// file name and the channels on the keys of every third role differ, which gives the comparison in
// `main` its changes.
IntercomSystem makeSystem(int roles, int channels, int variant) {
    IntercomSystem system;
    system.name = "Bench Arena";
    system.fileName = "bench-" + std::to_string(variant) + ".cca";
    for (int c = 1; c <= channels; ++c)
        system.channels.push_back({c, "Channel " + std::to_string(c), {{"2W " + std::to_string(c), "Talk-Listen"}}});
    for (int r = 0; r < roles; ++r) {
        IntercomRole role;
        role.id = r + 1;
        role.name = std::string(departments[r % 12]) + " " + std::to_string(r / 12 + 1);
        role.storedName = role.name;
        role.type = types[r % 6];
        role.device = IntercomDevice(role.type);
        role.units = {"Unit " + std::to_string(r)};
        for (int k = 0; k < 12; ++k) {
            IntercomKey key;
            key.kind = k == 11 ? IntercomKey::Kind::program : IntercomKey::Kind::channel;
            // The comparison counts as 1 or 0, so variant 1 moves each key of roles 0, 3, 6 and so
            // on to the next channel, and the last channel wraps to 1. With 34 channels, the first
            // key of role 0 goes from channel 1 to 2. For 120 roles that alters 40 × 12 = 480
            // keys.
            const int64_t channel = (r * 7 + k * 13 + variant * (r % 3 == 0)) % channels + 1;
            key.targets = {IntercomTarget::channel(channel, "Channel " + std::to_string(channel))};
            key.talkMode = k % 2 ? "latching" : "non-latching";
            key.tally = k % 4 == 0;
            key.activation = k % 3 ? "talklisten" : "talk";
            role.keys.push_back(std::move(key));
        }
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
    // Held until `main` returns, since Qt needs a living application object while the reports draw
    // their text.
    auto app = makeHeadlessGuiApplication(argc, argv);
    std::printf("%7s %7s %11s %9s %9s %10s %11s %9s\n", "roles", "pages", "roles ms", "µs/role", "KB", "changes",
                "changes ms", "µs/chg");
    // Scale 0 is the smoke run's system of a dozen roles.
    for (int scale : bench::sizes({1, 2, 4, 8}, 0)) {
        const int roles = scale ? 120 * scale : 12;
        // Never below 4, so the remainder in `makeSystem` is defined and a shift by one always
        // lands on another channel.
        const int channels = 30 * scale + 4;
        // Both indexes are built before the clock starts, so neither generating nor indexing
        // counts towards the report times.
        auto older = std::make_shared<const IntercomIndex>(makeSystem(roles, channels, 0));
        auto newer = std::make_shared<const IntercomIndex>(makeSystem(roles, channels, 1));

        PDFRender::Passes passes;
        auto start = Clock::now();
        const QByteArray pdf = Reports::intercomReport(*older, {}, {}, nullptr, &passes);
        const double rolesMs = msSince(start);

        // Compared between the two timed parts: the changes column covers drawing the report, not
        // finding the differences.
        const IntercomDiff diff = IntercomDiff::compare(older, newer);
        start = Clock::now();
        const QByteArray changes = Reports::intercomChangesReport(diff, {});
        const double changesMs = msSince(start);

        // The size is cut to whole KB by integer division. The time per change is given as 0 when
        // there are no changes, which avoids dividing by zero.
        std::printf("%7d %7d %11.1f %9.1f %9lld %10zu %11.1f %9.1f\n", roles, passes.drawnPages, rolesMs,
                    rolesMs * 1000 / roles, (long long)(pdf.size() / 1024), diff.changes.size(), changesMs,
                    diff.changes.empty() ? 0.0 : changesMs * 1000 / double(diff.changes.size()));
        // An empty changes report ends the run with a failing status, after its row has been
        // printed.
        if (changes.isEmpty()) return 1;
    }
    return 0;
}
