/*
 * Works out from the bytes alone whether a file is a session, a zipped report or an engine log,
 * and parses it. The constructor tries the tests in that order, acts on the first that fits and
 * throws when none does. A zip goes through readReport, which unpacks the entries it knows under
 * size limits and hands them to the same parsers that loose files use. After construction the
 * members are only read, through accessors and reportMoment().
 */
#include "console/ConsoleFile.h"

#include <algorithm>

#include "util/ZipReader.h"

namespace rigmere {

namespace {

std::span<const std::byte> asBytes(ByteView data) { return std::as_bytes(data); }

// Borrows the memory of the unpacked bytes, so the view must not outlive them.
ByteView asView(const ZipReader::Bytes& bytes) {
    return ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

ConsoleReportParser::EntryNames namesOf(const ZipReader& zip) {
    ConsoleReportParser::EntryNames names;
    names.reserve(zip.entries().size());
    for (const auto& entry : zip.entries()) names.push_back(entry.name);
    return names;
}

// What one report may unpack. The engine gathers a log that rolls over at a
// few megabytes, the session it runs (the shipped example: 35 KB; a large
// show with many snapshots, a few megabytes) and three text files of a few
// kilobytes. Each cap is many times that, and the budget for the whole
// report lets a real one through while a small archive of highly
// compressible bytes is refused before it costs memory.
constexpr int64_t kMiB = int64_t{1} << 20;
// The session and log caps together, 64 + 64 MiB, already equal the whole budget of 128 MiB;
// raising either one calls for another look at reportBudget.
constexpr int64_t sessionCap = 64 * kMiB;
constexpr int64_t logCap = 64 * kMiB;
constexpr int64_t textCap = 4 * kMiB;
constexpr int64_t reportBudget = 128 * kMiB;

// Compares with the ASCII digits directly, so a negative char from a non-ASCII file name is simply
// no digit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ConsoleFile::claims(ByteView data) {
    if (DigicoParser::looksLikeSession(data)) return true;
    // A zip that opens is judged by its entry names alone. One that throws ZipError is not an
    // answer yet and falls through to the log test.
    if (ZipReader::looksLikeZip(asBytes(data))) {
        try {
            ZipReader zip(asBytes(data));
            return ConsoleReportParser::isReport(namesOf(zip));
        } catch (const ZipError&) {
        }
    }
    return ConsoleLogParser::looksLikeLog(data);
}

// The name is moved into fileName_ first, so the body reads the member and not the emptied
// parameter. If a parser throws, no object comes into being.
ConsoleFile::ConsoleFile(ByteView data, std::string fileName, std::optional<Instant> modified)
    : fileName_(std::move(fileName)), modified_(modified) {
    if (DigicoParser::looksLikeSession(data)) {
        kind_ = Kind::session;
        session_ = DigicoParser::parse(data);
        sessionLabel_ = fileName_;
    } else if (ZipReader::looksLikeZip(asBytes(data))) {
        readReport(data);
    } else if (ConsoleLogParser::looksLikeLog(data)) {
        kind_ = Kind::log;
        log_ = ConsoleLogParser::parse(data);
    } else {
        throw DigicoError::notALog();
    }
}

void ConsoleFile::readReport(ByteView data) {
    ZipReader zip(asBytes(data));
    auto names = namesOf(zip);
    if (!ConsoleReportParser::isReport(names))
        throw DigicoError::notAReport("it holds no sd7q\\Log.txt and no engine report");
    kind_ = Kind::report;
    ZipBudget budget(reportBudget);
    // Returns nullopt for an entry the archive lacks, so a missing part is no error. The zip is
    // read by the name entry() gives back, not by the target text.
    auto extract = [&](const std::string& target, int64_t cap) -> std::optional<Bytes> {
        auto stored = ConsoleReportParser::entry(names, target);
        if (!stored) return std::nullopt;
        std::optional<ZipReader::Bytes> bytes;
        try {
            bytes = zip.extract(*stored, {cap, budget});
        } catch (const ZipError& error) {
            // Only the size refusal is turned into a DigicoError; other zip failures keep their
            // type, as the header promises.
            if (error.kind() == ZipError::Kind::tooLarge) throw DigicoError::tooLarge(error);
            throw;
        }
        if (!bytes) return std::nullopt;
        ByteView view = asView(*bytes);
        // Copies the bytes, since the unpacked buffer ends with this call.
        return Bytes(view.begin(), view.end());
    };
    // Either part may be missing, which leaves session_ or log_ empty, so callers must test both
    // even for a report.
    if (auto session = extract("sd7q/_session.ses", sessionCap)) session_ = DigicoParser::parse(*session);
    if (auto log = extract("sd7q/Log.txt", logCap)) log_ = ConsoleLogParser::parse(*log);
    auto report = extract("report.json", textCap);
    auto ini = extract("sd7q/SD7Q.INI", textCap);
    auto network = extract("network.txt", textCap);
    engine_ = ConsoleReportParser::engine(report, ini, network);
    sessionLabel_ = "the session the engine was running";
}

std::shared_ptr<const ConsoleFile> ConsoleFile::open(ByteView data, std::string fileName,
                                                     std::optional<Instant> modified) {
    return std::make_shared<const ConsoleFile>(data, std::move(fileName), modified);
}

// Takes the first run of eight digits, an underscore and six digits: 15 characters with the
// underscore at offset 8. "12345678_123456" gives "1234-56-78 12:34:56", which shows that the
// digits are not checked as a real date.
std::optional<std::string> ConsoleFile::reportMoment() const {
    if (kind_ != Kind::report) return std::nullopt;
    const std::string& n = fileName_;
    // Adding 15 to i, rather than taking 15 from the size, keeps the unsigned sum right for names
    // shorter than that.
    for (size_t i = 0; i + 15 <= n.size(); ++i) {
        bool ok = n[i + 8] == '_';
        for (size_t k = 0; ok && k < 15; ++k)
            if (k != 8 && !isDigit(n[i + k])) ok = false;
        if (!ok) continue;
        return n.substr(i, 4) + "-" + n.substr(i + 4, 2) + "-" + n.substr(i + 6, 2) + " " + n.substr(i + 9, 2) +
               ":" + n.substr(i + 11, 2) + ":" + n.substr(i + 13, 2);
    }
    return std::nullopt;
}

}  // namespace rigmere
