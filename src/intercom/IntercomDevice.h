#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Hash.h"

namespace rigmere {

// The kind of device a role is made for or a unit is. Unknown type codes are
// kept whole so that every distinct code stays its own kind.
struct IntercomDevice {
    enum class Kind { remoteStation, speakerStation, helixBeltpack, freeSpeakBeltpack, edgeBeltpack, centralStation, other };

    Kind kind = Kind::other;
    // The type code, kept only for `other`: two known kinds are equal whatever
    // code they were read from.
    std::string code;

    IntercomDevice() = default;
    explicit IntercomDevice(std::string_view type);
    static IntercomDevice known(Kind kind);
    static IntercomDevice other(std::string code);

    bool isWireless() const;
    bool isHelixNet() const;
    // The sort rank wherever devices are listed by kind; every unknown code
    // shares rank 5 and the Central Station always comes last.
    int order() const;
    const std::string& title() const;
    // The titles of the known kinds, our own words: where two roles share
    // an id and a name, a page names each with its kind's title after it.
    static std::vector<std::string_view> knownTitles();
    // "2 HKB-2X Speaker Stations", "1 XYZ".
    std::string counted(long long n) const;

    bool operator==(const IntercomDevice&) const = default;
};

}  // namespace rigmere

template <>
struct std::hash<rigmere::IntercomDevice> {
    size_t operator()(const rigmere::IntercomDevice& device) const noexcept {
        rigmere::Hasher hasher;
        hasher.feed(static_cast<int64_t>(device.kind));
        hasher.feed(device.code);
        return hasher.finish();
    }
};
