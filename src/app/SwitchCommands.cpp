#include "app/SwitchCommands.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/OpenedFile.h"
#include "console/ConsoleFile.h"
#include "intercom/IntercomFile.h"
#include "switches/SwitchConfigParser.h"
#include "switches/SwitchCsv.h"
#include "switches/SwitchDiff.h"
#include "switches/SwitchDump.h"
#include "switches/SwitchFile.h"
#include "util/AtomicFile.h"
#include "util/FileRead.h"
#include "util/UserError.h"
#include "util/ZipReader.h"

namespace rigmere::CLI {

namespace {

// A configuration is recognised from this many leading bytes.
constexpr size_t kHeadBytes = 1024;

std::span<const std::byte> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// The file's first bytes, or none when it cannot be opened or read.
std::optional<std::string> readHead(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string head(kHeadBytes, '\0');
    size_t got = 0;
    while (got < head.size()) {
        ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    head.resize(got);
    return head;
}

// The rig a switch zip makes: an Engage backup or tech-support file. This is
// the dispatch's road for zips, taken without it so that a zip no switch
// reader claims (a Dante support-data export) is not read as a preset here
// and again by the mode.
std::optional<SwitchRig> switchZip(const FileContents& file) {
    if (IntercomFile::claims(file.bytes)) return std::nullopt;
    if (ConsoleFile::claims({reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()}))
        return std::nullopt;
    std::optional<ZipReader> zip;
    try {
        zip.emplace(asBytes(file.bytes));
    } catch (const ZipError&) {
        return std::nullopt;  // the preset reader reports the damage
    }
    if (SwitchFile::claimsZip(*zip)) return SwitchFile::rigFromBackup(*zip, file.fileName);
    if (SwitchFile::isEngageTechSupport(*zip)) return SwitchFile::rigFromEngage(*zip, file.fileName);
    return std::nullopt;
}

// The input's rig as the file-kind dispatch opens it, before --engage.
std::optional<SwitchRig> openSwitchInput(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error) && !error) return *OpenedFile::read(path).switches();
    // Only the head is needed to tell a configuration or a zip from every
    // other kind; the whole file is read when it is one of those.
    std::optional<std::string> head = readHead(path);
    if (!head) readWholeFile(path);  // throws the reason the file cannot be read
    if (head && SwitchConfigParser::claims(*head)) {
        std::shared_ptr<const SwitchRig> rig = OpenedFile::read(path).switches();
        if (rig) return *rig;
        return std::nullopt;
    }
    if (head && ZipReader::looksLikeZip(asBytes(*head))) return switchZip(readWholeFile(path));
    return std::nullopt;
}

// "new" for "old/new/" as for "old/new".
std::string nameOfPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string switchCount(size_t n) { return std::to_string(n) + (n == 1 ? " switch" : " switches"); }

}  // namespace

std::optional<SwitchRig> switches(const std::string& path) {
    std::optional<SwitchRig> rig = openSwitchInput(path);
    const std::optional<std::string>& engagePath = settings().engageOverride;
    // A tech-support file is its own drawing; the --engage file is not opened.
    if (!rig || !engagePath || rig->switches().empty()) return rig;
    std::shared_ptr<const SwitchRig> drawing = OpenedFile::read(*engagePath).switches();
    if (!drawing || !drawing->engage()) throw UserError(nameOfPath(*engagePath) + " is not Engage's tech-support file.");
    return rig->with(drawing->engage());
}

std::optional<int> switchCsv(const std::vector<std::string>& list, std::ostream& out, std::ostream& err) {
    const std::string& kindName = list[1];
    const std::string& output = list[3];
    std::optional<SwitchRig> rig = switches(list[2]);
    if (!rig) return std::nullopt;
    std::optional<SwitchCSVKind> kind = switchCSVKindFromRawValue(kindName);
    if (!kind)
        return fail("--csv of switch configurations needs ports|vlans|checks|settings|topology "
                    "<config|backup.zip|folder|techsupport.zip> <out.csv>",
                    err);
    if (*kind == SwitchCSVKind::topology && !rig->engage())
        return fail("--csv topology needs Engage's drawing: open its tech-support file, or name it with --engage "
                    "<techsupport.zip>",
                    err);
    if (*kind != SwitchCSVKind::topology && rig->switches().empty())
        return fail("Engage's tech-support file holds a drawing and no configuration: --csv topology makes its "
                    "list of links",
                    err);
    writeFileAtomically(output, CSV::switches(*kind, *rig));
    report("wrote " + output + " (" + switchCount(rig->switches().size()) + ")", out);
    return 0;
}

std::optional<int> switchCompareCsv(const std::vector<std::string>& list, std::ostream& out) {
    std::optional<SwitchRig> older = switches(list[1]);
    if (!older) return std::nullopt;
    std::optional<SwitchRig> newer = switches(list[2]);
    if (!newer)
        throw UserError(nameOfPath(list[2]) +
                        " holds no switch configuration, and what it is compared with does.");
    std::vector<SwitchChange> changes = SwitchDiff::compare(*older, *newer);
    writeFileAtomically(list[3], CSV::switchChanges(changes));
    report("wrote " + list[3] + " (" + std::to_string(changes.size()) + " changes)", out);
    return 0;
}

std::optional<int> switchPdf(const std::vector<std::string>& list, std::ostream& err) {
    if (list.front() == "--pdf" && list.size() >= 3 && switches(list[1]))
        return fail("Rigmere makes no PDF of switch configurations yet; --csv ports|vlans|checks|settings makes their "
                    "lists",
                    err);
    // The newer input is not looked at.
    if (list.front() == "--compare-pdf" && list.size() == 4 && switches(list[1]))
        return fail("Rigmere makes no PDF of switch changes yet; --compare-csv makes their list", err);
    return std::nullopt;
}

std::optional<int> switchDump(const std::vector<std::string>& list, std::ostream& out) {
    std::optional<SwitchRig> rig = switches(list[1]);
    if (!rig) return std::nullopt;
    std::string text = SwitchDump::json(*rig) + "\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return 0;
}

}  // namespace rigmere::CLI
