/*
 * Turns the stored fields of ports, transceivers, network ports and GPIO into the short texts
 * shown for them. Apart from one constant table of titles the functions share no state, and they
 * leave their records unchanged, so they can be called in any order.
 */
#include "intercom/IntercomHardware.h"

#include <algorithm>
#include <map>

#include "intercom/IntercomText.h"
#include "intercom/IntercomWords.h"

namespace rigmere {

namespace txt = intercomText;

std::string IntercomPortUse::text() const {
    // An empty mode counts as both directions, so such a port gets no note in brackets.
    if (mode == "Talk-Listen" || mode.empty()) return port;
    return port + " (" + mode + " only)";
}

std::string IntercomTransceiver::connection() const {
    // Both numbers are needed: with only a line or only a position the text falls back to the
    // transport.
    if (e1Line && e1Position) return "E1 line " + txt::number(*e1Line) + ", position " + txt::number(*e1Position);
    return transport;
}

std::string IntercomTransceiver::places(const std::vector<IntercomTransceiver>& transceivers) {
    std::map<int64_t, std::vector<int64_t>> positionsByLine;
    for (const auto& transceiver : transceivers) {
        auto& positions = positionsByLine[transceiver.e1Line.value_or(0)];
        if (transceiver.e1Position) positions.push_back(*transceiver.e1Position);
    }
    std::string out;
    for (auto& [line, positions] : positionsByLine) {
        std::sort(positions.begin(), positions.end());
        std::vector<std::string> texts;
        texts.reserve(positions.size());
        for (int64_t position : positions) texts.push_back(txt::number(position));
        if (!out.empty()) out += ", ";
        out += "line " + txt::number(line) + " position";
        if (positions.size() != 1) out += 's';
        out += ' ';
        out += intercomText::joinedWithAnd(texts);
    }
    return out;
}

std::string IntercomNetworkPort::title() const {
    static const std::map<std::string, std::string, std::less<>> titles{
        {"admin", "Admin"},
        {"ivc", "IVC"},
        {"aes67", "AES67"},
        {"aes67Secondary", "AES67 secondary"},
        {"danteprim", "Dante primary"},
        {"dantesec", "Dante secondary"},
    };
    // An interface the table lacks is shown under its stored name.
    auto found = titles.find(interface);
    return found == titles.end() ? interface : found->second;
}

std::string IntercomNetworkPort::connectorWords() const { return connector ? txt::number(*connector) : "None"; }

std::string IntercomNetworkPort::addressing() const {
    return sharesAdmin ? "The Admin port's" : IntercomWords::addressing(mode);
}

std::string IntercomNetworkPort::fixedAddress() const {
    return sharesAdmin || mode != "static" ? std::string() : address;
}

std::string IntercomNetworkPort::fixedMask() const {
    // A mask is meaningful only beside a fixed address, so a stored mask without one is held back;
    // the gateway follows the same rule.
    return sharesAdmin || mode != "static" || address.empty() ? std::string() : mask;
}

std::string IntercomNetworkPort::fixedGateway() const {
    return sharesAdmin || mode != "static" || address.empty() ? std::string() : gateway;
}

std::string IntercomGPIO::name() const { return (output ? "GPO " : "GPI ") + txt::number(number); }

}  // namespace rigmere
