#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "intercom/ArcadiaJson.h"
#include "intercom/IntercomSystem.h"
#include "util/Time.h"

// The reader of an Arcadia configuration save (.cca): a gzip member holding
// a tar archive holding the write-ahead logs of the configuration database.
namespace rigmere::ArcadiaParser {

// Throws IntercomFileError; after the database is replayed nothing throws,
// and missing or mistyped fields take their fallbacks.
IntercomSystem parse(std::string_view data, const std::string& fileName, std::optional<Instant> modified);

// The moment a save's file name gives ("Show_2024-05-01_14-30.cca"), in the
// machine's time zone; none without one or for a date that does not exist.
std::optional<Instant> savedMoment(std::string_view name);

// One setting value as text for the odd-setting comparison, and whether it
// is plain (not composed from a list or record). Null means absent.
struct ValueText {
    std::string text;
    bool plain = true;
};
ValueText value(const ArcadiaJson::Value* v);

}  // namespace rigmere::ArcadiaParser
