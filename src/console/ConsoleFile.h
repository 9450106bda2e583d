#pragma once
#include <memory>
#include <optional>
#include <string>

#include "console/ConsoleLog.h"
#include "console/ConsoleReport.h"
#include "console/DigicoModel.h"
#include "console/DigicoParser.h"
#include "util/Time.h"

namespace rigmere {

// One opened console file: a session, a console report (a zip of the
// engine's files) or an engine log. Built once, then only read.
class ConsoleFile {
public:
    enum class Kind { session, report, log };

    // Whether the bytes are a console file of any kind.
    static bool claims(ByteView data);

    // Reads the bytes; throws DigicoError, or the zip reader's ZipError for a
    // report that does not open.
    ConsoleFile(ByteView data, std::string fileName, std::optional<Instant> modified);
    static std::shared_ptr<const ConsoleFile> open(ByteView data, std::string fileName,
                                                   std::optional<Instant> modified);

    const std::string& fileName() const { return fileName_; }
    const std::optional<Instant>& modified() const { return modified_; }
    Kind kind() const { return kind_; }
    const std::optional<DigicoSession>& session() const { return session_; }
    const std::optional<ConsoleLog>& log() const { return log_; }
    const std::optional<ConsoleEngine>& engine() const { return engine_; }
    const std::string& sessionLabel() const { return sessionLabel_; }

    // A report's date and time from its file name, "YYYY-MM-DD hh:mm:ss".
    std::optional<std::string> reportMoment() const;

private:
    void readReport(ByteView data);

    std::string fileName_;
    std::optional<Instant> modified_;
    Kind kind_ = Kind::session;
    std::optional<DigicoSession> session_;
    std::optional<ConsoleLog> log_;
    std::optional<ConsoleEngine> engine_;
    std::string sessionLabel_;
};

}  // namespace rigmere
