#pragma once
// Every hostile file of the sweeps (tests/fixtures/sweep), written into one
// folder, and the fixtures the page walk opens from it.
#include <QDir>
#include <QString>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../../fixtures/sweep/HostileConsole.h"
#include "../../fixtures/sweep/HostileDante.h"
#include "../../fixtures/sweep/HostileIntercom.h"
#include "../../fixtures/sweep/HostileSwitches.h"
#include "PageWalk.h"
#include "intercom/FileNotes.h"

namespace rigmere::test {

inline void writeHostileFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Every hostile file, written into one folder: what the walk and the routes open.
struct HostileFolder {
    explicit HostileFolder(const std::string& dir) : dir(dir) {
        using namespace sweepfixture;
        dante = danteFiles();
        writeHostileFile(at(dante.supportName), dante.support);
        writeHostileFile(at(dante.olderName), dante.older);
        writeHostileFile(at(dante.networkName), dante.network);
        intercom = intercomFiles();
        writeHostileFile(at(intercom.snapshotName), intercom.snapshot);
        writeHostileFile(at(intercom.olderName), intercom.older);
        writeHostileFile(at(intercom.eventLogName), intercom.eventLog);
        writeHostileFile(at(intercom.handedName), intercom.handed);
        console = consoleFiles();
        writeHostileFile(at(console.reportName), std::string(console.report.begin(), console.report.end()));
        switches = switchFiles();
        for (const auto& [folder, files] : {std::pair{rigName(), switches.rig}, std::pair{olderRigName(), switches.older}}) {
            QDir().mkpath(QString::fromStdString(at(folder)));
            for (const SwitchFile& file : files) writeHostileFile(at(folder) + "/" + file.name, file.text);
        }
        writeHostileFile(at(switches.single.name), switches.single.text);
        writeHostileFile(at(switches.engage.name), switches.engage.text);
    }

    static std::string rigName() { return sweepfixture::longHostileFileName("rig"); }
    static std::string olderRigName() { return sweepfixture::hostileFileName("before"); }
    std::string at(const std::string& name) const { return dir + "/" + name; }

    std::string dir;
    sweepfixture::DanteFiles dante;
    sweepfixture::IntercomFiles intercom;
    sweepfixture::ConsoleFiles console;
    sweepfixture::SwitchFiles switches;
};

// The fixtures the walk opens: Dante's export with its older list and
// network system; intercom's snapshot with its older save and the notes
// typed about it, and its event-log export; console's report; the switch
// rig's folder with the folder before and Engage's drawing, and one switch
// alone.
inline std::vector<walk::Fixture> hostileFixtures(const HostileFolder& files) {
    std::vector<walk::Fixture> out;
    out.push_back({walk::Family::dante, files.at(files.dante.supportName), files.at(files.dante.olderName),
                   files.at(files.dante.networkName), {}, std::nullopt});
    out.push_back({walk::Family::intercom, files.at(files.intercom.snapshotName), files.at(files.intercom.olderName),
                   std::nullopt, files.intercom.notes, std::nullopt});
    out.push_back({walk::Family::intercom, files.at(files.intercom.eventLogName), std::nullopt, std::nullopt, {}, std::nullopt});
    out.push_back({walk::Family::console, files.at(files.console.reportName), std::nullopt, std::nullopt, {}, std::nullopt});
    out.push_back({walk::Family::switches, files.at(HostileFolder::rigName()), files.at(HostileFolder::olderRigName()),
                   std::nullopt, {}, files.at(files.switches.engage.name)});
    out.push_back({walk::Family::switches, files.at(files.switches.single.name), std::nullopt, std::nullopt, {}, std::nullopt});
    return out;
}

}  // namespace rigmere::test
