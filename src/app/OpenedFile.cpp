/*
 * Decides what an input is and hands it to the reader for that kind. The bytes are judged first,
 * in a fixed order of switch configuration, intercom, console and zip; only data that none of
 * these takes is judged by its name, which either picks a refusal or leaves it to the preset
 * reader. Reading by path adds a road for folders and one that streams large presets, and
 * otherwise ends in the same judging of bytes. The result holds one kind, and the accessors give
 * null for the others.
 */
#include "app/OpenedFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <span>

#include "console/DigicoModel.h"
#include "intercom/IntercomFileError.h"
#include "preset/PresetParser.h"
#include "switches/SwitchConfig.h"
#include "switches/SwitchConfigParser.h"
#include "switches/SwitchFile.h"
#include "util/FileRead.h"
#include "util/Text.h"
#include "util/ZipReader.h"

namespace rigmere {

namespace fs = std::filesystem;

namespace {

std::span<const std::byte> asBytes(std::string_view data) {
    return {reinterpret_cast<const std::byte*>(data.data()), data.size()};
}

ByteView asByteView(std::string_view data) { return {reinterpret_cast<const uint8_t*>(data.data()), data.size()}; }

// Changes only A to Z, whatever the locale, so the other bytes of a UTF-8 name stay intact.
std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

// The kinds whose readers already said no are refused by name with their own
// sentence, rather than reaching the preset reader and its XML complaint.
[[noreturn]] void refuseByName(const std::string& lowerName) {
    if (lowerName.ends_with(".cca")) throw IntercomFileError::notGzip();
    if (lowerName.ends_with(".csv")) throw IntercomLogError::notAnEventLog();
    if (lowerName.ends_with(".ses")) throw DigicoError::notASession();
    if (lowerName.ends_with(".ddr")) throw DigicoError::notAReport("it is not a zip with the engine's files in it");
    // Only `.txt` is left here, as long as the caller asked `refusedByName` first.
    throw DigicoError::notALog();
}

bool refusedByName(const std::string& lowerName) {
    // Each ending but `.txt` needs its own branch in `refuseByName`, or it would be reported as a
    // bad log.
    static constexpr std::array<std::string_view, 5> endings = {".cca", ".csv", ".ses", ".ddr", ".txt"};
    return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return lowerName.ends_with(e); });
}

// Every reader but the preset's knows its files from their first bytes,
// well within this many.
constexpr size_t headSize = size_t{64} << 10;

// True when `read` would give bytes beginning with `head` to the preset XML
// reader whatever follows them.
bool readsAsStreamedPreset(std::string_view head, const std::string& fileName) {
    // Mirrors the order in `read`: a kind claimed there before the preset reader must be ruled out
    // here too, or a large file of that kind could be streamed to the wrong reader.
    return PresetParser::startsAsXml(head) && !SwitchConfigParser::claims(head) && !IntercomFile::claims(head) &&
           !ConsoleFile::claims(asByteView(head)) && !refusedByName(lowered(fileName));
}

}  // namespace

OpenedFile OpenedFile::read(std::string_view data, const std::string& fileName, std::optional<Instant> modified) {
    if (SwitchConfigParser::claims(data))
        return OpenedFile(std::make_shared<const SwitchRig>(SwitchFile::rig(data, fileName, modified)));
    if (IntercomFile::claims(data)) return OpenedFile(std::make_shared<const IntercomFile>(data, fileName, modified));
    if (ConsoleFile::claims(asByteView(data))) return OpenedFile(ConsoleFile::open(asByteView(data), fileName, modified));
    if (ZipReader::looksLikeZip(asBytes(data))) {
        // Stays empty when the archive does not open, which skips both switch checks and lets the
        // data fall through to the name test.
        std::optional<ZipReader> zip;
        try {
            zip.emplace(asBytes(data));
        } catch (const std::exception&) {
            // A zip that does not open is the preset reader's to report.
        }
        if (zip) {
            if (SwitchFile::claimsZip(*zip))
                return OpenedFile(std::make_shared<const SwitchRig>(SwitchFile::rigFromBackup(*zip, fileName)));
            if (SwitchFile::isEngageTechSupport(*zip))
                return OpenedFile(std::make_shared<const SwitchRig>(SwitchFile::rigFromEngage(*zip, fileName)));
        }
    }
    std::string lowerName = lowered(fileName);
    // Reached only by unclaimed data, so a file recognised above opens whatever its ending.
    if (refusedByName(lowerName)) refuseByName(lowerName);
    return OpenedFile(PresetParser::parse(data, fileName, modified));
}

OpenedFile OpenedFile::read(const std::string& path) {
    std::error_code ec;
    // A failed query is not reported here; the path goes on to `FileStream` as if it were a file.
    bool isFolder = fs::is_directory(path, ec);
    if (!ec && isFolder) return OpenedFile(std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(path)));
    FileStream file(path);
    std::string head = file.readUpTo(headSize);
    // A large preset is read as it comes off the disk, never held whole.
    if (head.size() == headSize && readsAsStreamedPreset(head, file.fileName())) {
        // `pull` serves the buffered head before going on with the stream. With a capacity of
        // 40000, the 65536 bytes of head go out as 40000 and then 25536, and the third call reads
        // the file; the second count is short although more data may follow.
        size_t served = 0;
        auto pull = [&](char* into, size_t capacity) {
            if (served < head.size()) {
                size_t n = std::min(capacity, head.size() - served);
                std::memcpy(into, head.data() + served, n);
                served += n;
                return n;
            }
            return file.read(into, capacity);
        };
        return OpenedFile(PresetParser::parseXml(pull, file.fileName(), file.modified()));
    }
    FileContents whole = file.readRest(std::move(head));
    return read(whole.bytes, whole.fileName, whole.modified);
}

std::string OpenedFile::label(std::string_view path) {
    fs::path p{std::string(path)};
    std::string extension = lowered(p.extension().string());
    if (extension == ".xml") return "preset";
    if (extension == ".cca") return "arcadia save";
    if (extension == ".csv") return "event log";
    if (extension == ".ses") return "digico session";
    if (extension == ".ddr") return "console report";
    if (extension == ".txt") return "console log";
    if (extension == ".cfg") return "switch config";
    // "Snapshot_7.zip" is lowered first and gives "support info", while "export.zip" gives
    // "support data".
    if (extension == ".zip")
        return lowered(p.filename().string()).starts_with("snapshot_") ? "support info" : "support data";
    return "file";
}

std::shared_ptr<const IntercomFile> OpenedFile::intercom() const {
    // The returned pointer shares ownership, so the document can outlive this object.
    auto* file = std::get_if<std::shared_ptr<const IntercomFile>>(&content_);
    return file ? *file : nullptr;
}

std::shared_ptr<const ConsoleFile> OpenedFile::console() const {
    auto* file = std::get_if<std::shared_ptr<const ConsoleFile>>(&content_);
    return file ? *file : nullptr;
}

std::shared_ptr<const SwitchRig> OpenedFile::switches() const {
    auto* rig = std::get_if<std::shared_ptr<const SwitchRig>>(&content_);
    return rig ? *rig : nullptr;
}

}  // namespace rigmere
