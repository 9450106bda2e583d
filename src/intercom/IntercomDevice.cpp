/*
 * Maps the device type codes of a save to a fixed table of known kinds, and answers titles, sort
 * ranks and counted phrases from it. A known device holds only its kind, and its title and rank
 * are looked up when asked for; a code outside the table is kept in the device and serves as its
 * title.
 */
#include "intercom/IntercomDevice.h"

#include <array>
#include <utility>

#include "intercom/IntercomText.h"
#include "util/QuotedText.h"

namespace rigmere {

namespace {

struct KnownDevice {
    IntercomDevice::Kind kind;
    std::string_view code;
    // A std::string and not a view, because IntercomDevice::title() returns a reference to it.
    std::string title;
    int order;
};

const std::array<KnownDevice, 6>& knownDevices() {
    static const std::array<KnownDevice, 6> table{{
        {IntercomDevice::Kind::remoteStation, "HRM-4X", "HRM-4X Remote Station", 0},
        {IntercomDevice::Kind::speakerStation, "HKB-2X", "HKB-2X Speaker Station", 1},
        {IntercomDevice::Kind::helixBeltpack, "HBP-2X", "HelixNet beltpack", 2},
        {IntercomDevice::Kind::freeSpeakBeltpack, "FSII-BP", "FreeSpeak II beltpack", 3},
        {IntercomDevice::Kind::edgeBeltpack, "E-BP", "FreeSpeak Edge beltpack", 4},
        {IntercomDevice::Kind::centralStation, "NEP", "Arcadia Central Station", 6},
    }};
    return table;
}

// Null for Kind::other, which has no row; order() and title() fall back on that.
const KnownDevice* entry(IntercomDevice::Kind kind) {
    for (const auto& known : knownDevices())
        if (known.kind == kind) return &known;
    return nullptr;
}

}  // namespace

IntercomDevice::IntercomDevice(std::string_view type) {
    for (const auto& known : knownDevices()) {
        if (known.code == type) {
            kind = known.kind;
            return;
        }
    }
    kind = Kind::other;
    code = std::string(type);
}

IntercomDevice IntercomDevice::known(Kind kind) {
    IntercomDevice device;
    device.kind = kind;
    return device;
}

IntercomDevice IntercomDevice::other(std::string code) {
    IntercomDevice device;
    device.code = std::move(code);
    return device;
}

bool IntercomDevice::isWireless() const { return kind == Kind::freeSpeakBeltpack || kind == Kind::edgeBeltpack; }

bool IntercomDevice::isHelixNet() const {
    switch (kind) {
        case Kind::remoteStation:
        case Kind::speakerStation:
        case Kind::helixBeltpack:
            return true;
        case Kind::other:
            // A code such as HMS-1 is not in the table but still counts by its prefix; case
            // matters.
            return code.starts_with("HMS") || code.starts_with("HXII");
        default:
            return false;
    }
}

std::vector<std::string_view> IntercomDevice::knownTitles() {
    std::vector<std::string_view> titles;
    // The views point into the static table, so they outlive the returned vector.
    for (const auto& known : knownDevices()) titles.push_back(known.title);
    return titles;
}

int IntercomDevice::order() const {
    const KnownDevice* known = entry(kind);
    // The table leaves rank 5 free for this, between the Edge beltpack at 4 and the Central
    // Station at 6.
    return known ? known->order : 5;
}

const std::string& IntercomDevice::title() const {
    const KnownDevice* known = entry(kind);
    return known ? known->title : code;
}

std::string IntercomDevice::counted(long long n) const {
    std::string out = intercomText::number(n);
    out += ' ';
    // An unknown kind is named by the save's own code, which stays to itself.
    out += text::isolated(title());
    if (n != 1) out += 's';
    return out;
}

}  // namespace rigmere
