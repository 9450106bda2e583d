/*
 * Keeps one replaceable set of support-data readers for the whole program and tells a bare device
 * list by its first character.
 */
#include "preset/SupportReaders.h"

#include "live/SupportParser.h"

namespace rigmere::SupportReaders {

namespace {
Readers& registry() {
    // Built at the first call, so it does not depend on the order in which static objects are
    // initialized.
    static Readers readers = standard();
    return readers;
}
}  // namespace

Readers standard() { return {.parseZip = SupportParser::parseZip, .parseDevices = SupportParser::parseDevices}; }

void install(Readers readers) { registry() = std::move(readers); }
const Readers& installed() { return registry(); }

bool looksLikeDeviceList(std::span<const std::byte> data) {
    // The first character that is not blank decides; empty or all-blank data is no list.
    for (auto byte : data) {
        auto c = static_cast<char>(byte);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        return c == '{' || c == '[';
    }
    return false;
}

}  // namespace rigmere::SupportReaders
