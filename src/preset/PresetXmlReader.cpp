/*
 * Builds a Preset from the XML parser's events in one pass. Each start tag pushes a frame whose
 * role, worked out from the parent's role and the element's name, decides what happens to the
 * children; the end tag pops it and completes a text capture or a device. Tables pair element
 * names with model fields, so most elements need no code of their own. Children always belong to
 * the last device, channel, interface or flow begun, which is the open one because elements nest.
 * After the whole document is read, finish() decides whether it was a preset.
 */
#include "preset/PresetXmlReader.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "util/Numbers.h"
#include "util/Text.h"
#include "util/Xml.h"

namespace rigmere::PresetXmlReader {

namespace {

using xml::Attributes;

std::string_view trimmed(std::string_view s) { return text::trimWhitespaceAndNewlines(s); }

// The trimmed value of this attribute; empty when there is none.
std::string attr(const Attributes& attributes, std::string_view name) {
    auto value = attributes.find(name);
    return value ? std::string(trimmed(*value)) : std::string();
}

// Nothing comes back both for an absent attribute and for one parseInt turns down, so callers
// treat the two alike: they drop the element or use 0.
std::optional<int64_t> integerAttr(const Attributes& attributes, std::string_view name) {
    auto value = attributes.find(name);
    return value ? numbers::parseInt(trimmed(*value)) : std::nullopt;
}

// A blank attribute counts as a missing one. Any other value is kept as trimmed, without a check
// against known kinds.
std::string mediaType(const Attributes& attributes) {
    std::string value = attr(attributes, "mediaType");
    return value.empty() ? "audio" : value;
}

// A child element whose trimmed text, descendants' text included, fills one
// field of T. Of several children with the name only the first counts.
template <typename T>
struct TextChild {
    std::string_view element;
    std::string T::*field;
};

// An entry's position, here and in the tables below, is its bit in the parent frame's mask:
// "version" is entry 2 and so bit value 4. A table must stay within the mask's 32 bits.
constexpr TextChild<Preset> presetText[] = {
    {"name", &Preset::name}, {"description", &Preset::description}, {"version", &Preset::version}};
constexpr TextChild<Device> instanceIdText[] = {{"device_id", &Device::deviceId}, {"process_id", &Device::processId}};
constexpr TextChild<RTPSettings> rtpText[] = {
    {"interop_mode", &RTPSettings::interopMode}, {"aes67_multicast_address_prefix", &RTPSettings::aes67MulticastPrefix}};
constexpr TextChild<ClockSettings> clockText[] = {
    {"subdomain_name", &ClockSettings::subdomain},
    {"v1_enabled", &ClockSettings::v1Enabled},
    {"v2_enabled", &ClockSettings::v2Enabled},
    {"v1_unicast_delay_requests", &ClockSettings::v1UnicastDelayRequests},
    {"v2_unicast_delay_requests", &ClockSettings::v2UnicastDelayRequests},
    {"v2_domain_number", &ClockSettings::v2DomainNumber},
    {"v2_dscp", &ClockSettings::v2DSCP},
    {"multicast_ttl", &ClockSettings::multicastTTL},
};
constexpr TextChild<ClockPriority> clockPriorityText[] = {
    {"preferred", &ClockPriority::preferred},
    {"follower_only", &ClockPriority::followerOnly},
    {"v2_priority1", &ClockPriority::v2Priority1},
    {"v2_priority2", &ClockPriority::v2Priority2},
};
constexpr TextChild<IPv4Config> addressText[] = {{"address", &IPv4Config::address},
                                                 {"netmask", &IPv4Config::netmask},
                                                 {"gateway", &IPv4Config::gateway},
                                                 {"dnsserver", &IPv4Config::dnsServer}};
constexpr TextChild<TxChannel> txChannelText[] = {{"label", &TxChannel::label}};
constexpr TextChild<RxChannel> rxChannelText[] = {{"name", &RxChannel::name},
                                                  {"subscribed_device", &RxChannel::subscribedDevice},
                                                  {"subscribed_channel", &RxChannel::subscribedChannel}};

// The repeated kinds are handled before the first-occurrence check in startDeviceChild, the others
// after it. A new kind needs a case in the switch on its side of that check.
enum class DeviceChildKind : uint8_t {
    repeatedInterface, repeatedTxChannel, repeatedRxChannel, repeatedTxFlow,
    text, value, instanceId, rtp, clock, clockPriority, captureInfo,
};

// The children of a device the reader knows. Apart from the repeated ones,
// only the first child of a name counts.
struct DeviceChild {
    std::string_view element;
    DeviceChildKind kind;
    // Must be set for a K::text entry, as value must be for a K::value entry: startDeviceChild
    // dereferences them without a test. The other kinds leave both null.
    std::string Device::*text = nullptr;
    std::optional<std::string> Device::*value = nullptr;  // the child's "value" attribute
};

using K = DeviceChildKind;
// The channels first: they are most of a device's children.
constexpr DeviceChild deviceChildren[] = {
    {"rxchannel", K::repeatedRxChannel},
    {"txchannel", K::repeatedTxChannel},
    {"txflow", K::repeatedTxFlow},
    {"interface", K::repeatedInterface},
    {"name", K::text, &Device::name},
    {"default_name", K::text, &Device::defaultName},
    {"friendly_name", K::text, &Device::friendlyName},
    {"manufacturer_id", K::text, &Device::manufacturerId},
    {"manufacturer_name", K::text, &Device::manufacturerName},
    {"model_id", K::text, &Device::modelId},
    {"model_name", K::text, &Device::modelName},
    {"model_version", K::text, &Device::modelVersion},
    {"model_version_string", K::text, &Device::modelVersionString},
    {"device_type", K::text, &Device::deviceType},
    {"device_type_string", K::text, &Device::deviceTypeString},
    {"samplerate", K::text, &Device::sampleRate},
    {"encoding", K::text, &Device::encoding},
    {"unicast_latency", K::text, &Device::unicastLatency},
    {"switch_vlan", K::value, nullptr, &Device::switchVLAN},
    {"preferred_master", K::value, nullptr, &Device::preferredMaster},
    {"redundancy", K::value, nullptr, &Device::redundancy},
    {"clock_pullup", K::value, nullptr, &Device::clockPullup},
    {"external_word_clock", K::value, nullptr, &Device::externalWordClock},
    {"instance_id", K::instanceId},
    {"rtp", K::rtp},
    {"clock", K::clock},
    {"clock_priority", K::clockPriority},
    {"captureInfo", K::captureInfo},
};
static_assert(std::size(deviceChildren) <= 32, "a device frame marks the children it has seen in 32 bits");

// What an open element is to the reader.
enum class Role : uint8_t {
    skipped,  // nothing in it is read, though a capture around it takes its text
    text,     // its text is being captured
    preset, device, instanceId, rtp, clock, clockPriority, captureInfo, interface, ipv4Address, txChannel, rxChannel,
    txFlow,
};

// One open element. Skipped elements get a frame too, so that each end tag has its own to pop.
// Parents read through a table use the mask bit by bit; an interface or transmit flow uses it as a
// plain 0 or 1 for its one first-only child.
struct Frame {
    Role role;
    uint32_t seen = 0;  // the children already met whose first occurrence alone counts
};

// Moves the items into their place in the device, sorted by key and stable;
// the scratch list keeps its room for the next device.
template <typename T, typename Key>
void moveSorted(std::vector<T>& scratch, std::vector<T>& into, Key key) {
    auto less = [&key](const T& a, const T& b) { return key(a) < key(b); };
    // The check is a single linear look, so items already in order skip the sort. Stability keeps
    // equal keys in document order: keys 2, 1, 1 come out as the two 1s in the order they were
    // read, then 2.
    if (!std::is_sorted(scratch.begin(), scratch.end(), less)) std::stable_sort(scratch.begin(), scratch.end(), less);
    into.reserve(scratch.size());
    std::move(scratch.begin(), scratch.end(), std::back_inserter(into));
    // The items are moved-from but still counted; left in place, they would turn up again in the
    // next device.
    scratch.clear();
}

// Holds the state of one document and is used once, since finish() moves the preset out.
class Reader final : public xml::Handler {
public:
    Reader() { frames_.reserve(16); }

    void startElement(std::string_view name, const Attributes& attributes) override {
        Role role = Role::skipped;
        // The rule also keeps target_ valid: it points into a device, channel or interface held in
        // a vector, and nothing can be added to those vectors while a capture is open.
        if (target_) {
            // Inside captured text only the text counts.
        } else if (frames_.empty()) {
            role = startRoot(name, attributes);
        } else {
            role = startChild(frames_.back(), name, attributes);
        }
        // Pushed only once the role is known. startChild marks the parent frame through a
        // reference, which would dangle if the vector grew first.
        frames_.push_back(Frame{role});
    }

    void endElement() override {
        // The role is copied out before its frame goes. Elements nested in captured text were
        // pushed as skipped, so their end tags leave the capture running until the field's own end
        // tag.
        Role role = frames_.back().role;
        frames_.pop_back();
        if (role == Role::text) endCapture();
        else if (role == Role::device) endDevice();
    }

    // Appends because one field's text can come in pieces: "A", a nested element holding "B", then
    // "C" gives "ABC". beginCapture clears whatever was gathered earlier.
    void characters(std::string_view text) override { captured_.append(text); }

    // Refuses a document with another root, and a preset with neither a device nor a name. Either
    // one of the two is enough: a named preset without devices passes.
    Preset finish() && {
        if (!isPreset_ || (preset_.devices.empty() && preset_.name.empty())) throw PresetError::notAPreset();
        return std::move(preset_);
    }

private:
    Role startRoot(std::string_view name, const Attributes& attributes) {
        // With any other root everything below is skipped, yet the document is still parsed to its
        // end, so broken XML is reported as unreadable before finish() can say it is no preset.
        isPreset_ = name == "preset";
        if (!isPreset_) return Role::skipped;
        // A version attribute that is not blank wins over a version element.
        preset_.version = attr(attributes, "version");
        return Role::preset;
    }

    Role startChild(Frame& parent, std::string_view name, const Attributes& attributes) {
        switch (parent.role) {
        // Skipping passes down to every depth, so a "device" inside an unknown element is not
        // taken for a device.
        case Role::skipped:
        case Role::text:
            return Role::skipped;
        case Role::preset:
            if (name == "device") {
                // Growth may move the earlier devices. No pointer into them is held at this point:
                // target_ is null, and device() looks up the last one at each call.
                preset_.devices.emplace_back();
                return Role::device;
            }
            return captureFirst(presetText, preset_, parent, name);
        case Role::device:
            return startDeviceChild(parent, name, attributes);
        case Role::instanceId:
            return captureFirst(instanceIdText, device(), parent, name);
        case Role::rtp:
            return captureFirst(rtpText, device().rtp, parent, name);
        case Role::clock:
            return captureFirst(clockText, device().clock, parent, name);
        case Role::clockPriority:
            return captureFirst(clockPriorityText, device().clockPriority, parent, name);
        case Role::captureInfo:
            // Only the child's name is recorded, in document order and with repeats; its
            // attributes and content are not read.
            device().captured.emplace_back(name);
            return Role::skipped;
        case Role::interface:
            // Without the mark a second address element would overwrite the first one's values.
            if (name != "ipv4_address" || parent.seen) return Role::skipped;
            parent.seen = 1;
            startAddress(interfaces_.back(), attributes);
            return Role::ipv4Address;
        case Role::ipv4Address:
            return captureFirst(addressText, interfaces_.back(), parent, name);
        case Role::txChannel:
            return captureFirst(txChannelText, device().txChannels.back(), parent, name);
        case Role::rxChannel:
            return captureFirst(rxChannelText, device().rxChannels.back(), parent, name);
        case Role::txFlow:
            // A flow's children are read from their attributes alone, so whatever they contain can
            // be skipped.
            startFlowChild(txFlows_.back(), parent, name, attributes);
            return Role::skipped;
        }
        return Role::skipped;
    }

    Role startDeviceChild(Frame& parent, std::string_view name, const Attributes& attributes) {
        // The index serves twice, as the place in the table and as the bit for the
        // first-occurrence mark; "name", at index 4, has bit value 16.
        for (size_t i = 0; i < std::size(deviceChildren); ++i) {
            const DeviceChild& child = deviceChildren[i];
            if (child.element != name) continue;
            switch (child.kind) {
            case K::repeatedInterface:
                // A missing or unreadable network number counts as 0. The number is also the key
                // the interfaces are sorted by in endDevice.
                interfaces_.emplace_back().network = integerAttr(attributes, "network").value_or(0);
                return Role::interface;
            case K::repeatedTxChannel: {
                auto id = integerAttr(attributes, "danteId");
                // Without a readable id the channel is dropped together with its children; the id
                // is its sort key. Receive channels and transmit flows follow the same rule.
                if (!id) return Role::skipped;
                startChannel(device().txChannels, txChannelsBefore_).emplace_back(*id, mediaType(attributes));
                return Role::txChannel;
            }
            case K::repeatedRxChannel: {
                auto id = integerAttr(attributes, "danteId");
                if (!id) return Role::skipped;
                startChannel(device().rxChannels, rxChannelsBefore_).emplace_back(*id, mediaType(attributes));
                return Role::rxChannel;
            }
            case K::repeatedTxFlow: {
                auto id = integerAttr(attributes, "danteId");
                if (!id) return Role::skipped;
                TxFlow& flow = txFlows_.emplace_back(*id, mediaType(attributes));
                flow.fpp = attr(attributes, "fpp");
                flow.sessionId = attr(attributes, "sessionId");
                flow.transportType = attr(attributes, "transportType");
                return Role::txFlow;
            }
            default:
                break;
            }
            uint32_t bit = uint32_t{1} << i;
            if (parent.seen & bit) return Role::skipped;
            // Marked before the content is known, so a blank first element is final and a later
            // one of that name does not fill the field.
            parent.seen |= bit;
            switch (child.kind) {
            case K::text:
                beginCapture(device().*child.text);
                return Role::text;
            case K::value:
                // An element without the attribute stores an empty string, which leaves the
                // optional set, unlike a device that lacks the element.
                device().*child.value = attr(attributes, "value");
                return Role::skipped;
            case K::instanceId: return Role::instanceId;
            case K::rtp: return Role::rtp;
            case K::clock: return Role::clock;
            case K::clockPriority: return Role::clockPriority;
            case K::captureInfo: return Role::captureInfo;
            default: return Role::skipped;
            }
        }
        return Role::skipped;
    }

    // Attributes that are not blank win over child elements of the same name.
    static void startAddress(IPv4Config& config, const Attributes& attributes) {
        config.mode = attr(attributes, "mode");
        config.address = attr(attributes, "address");
        config.netmask = attr(attributes, "netmask");
        config.gateway = attr(attributes, "gateway");
        config.dnsServer = attr(attributes, "dnsserver");
    }

    static void startFlowChild(TxFlow& flow, Frame& parent, std::string_view name, const Attributes& attributes) {
        if (name == "slot") {
            // A slot without a readable channelId adds nothing, so the list holds channels and not
            // slot positions: slots with 3, none and 5 give 3, 5.
            if (auto channel = integerAttr(attributes, "channelId")) flow.slots.push_back(*channel);
        } else if (name == "destinationAddress" && !parent.seen) {
            parent.seen = 1;
            flow.destAddress = attr(attributes, "address");
            flow.destPort = attr(attributes, "port");
        }
    }

    // Starts capturing the text of the first child of that name into its
    // field, unless an attribute already filled the field.
    template <typename T, size_t N>
    Role captureFirst(const TextChild<T> (&children)[N], T& object, Frame& parent, std::string_view name) {
        for (size_t i = 0; i < N; ++i) {
            if (children[i].element != name) continue;
            uint32_t bit = uint32_t{1} << i;
            if (parent.seen & bit) return Role::skipped;
            parent.seen |= bit;
            std::string& field = object.*children[i].field;
            // For a preset with version attribute "2.1", a version element is passed over here; a
            // blank attribute left the field empty, so the element's text is taken.
            if (!field.empty()) return Role::skipped;
            beginCapture(field);
            return Role::text;
        }
        return Role::skipped;
    }

    // The field must stay at its address until endCapture writes to it.
    void beginCapture(std::string& field) {
        target_ = &field;
        captured_.clear();
        wantCharacters(true);
    }

    void endCapture() {
        // Trimmed only now, on the joined text, since a blank at the edge of one piece may lie
        // inside the whole, as with "Stage " followed by "Left".
        target_->assign(trimmed(captured_));
        // Clearing the target lets startElement give elements a role again.
        target_ = nullptr;
        wantCharacters(false);
    }

    // Runs at the device's end tag, while it is still the last one. Only children of the root
    // become devices, so the shared scratch lists hold the items of a single device. The two
    // counts returned are the room guessed for the next device's channels.
    void endDevice() {
        Device& d = device();
        moveSorted(interfaces_, d.interfaces, [](const IPv4Config& c) { return c.network; });
        txChannelsBefore_ = endChannels(d.txChannels, [](const TxChannel& c) { return c.id; });
        rxChannelsBefore_ = endChannels(d.rxChannels, [](const RxChannel& c) { return c.id; });
        moveSorted(txFlows_, d.txFlows, [](const TxFlow& f) { return f.id; });
    }

    // Needs at least one device; it is called only for elements within a device or at a device's
    // end.
    Device& device() { return preset_.devices.back(); }

    template <typename T>
    static std::vector<T>& startChannel(std::vector<T>& channels, size_t expected) {
        // Capacity is 0 only before the first channel, so the room is taken once, and a device
        // without channels takes none. For the first device the guess is 0 and the vector simply
        // grows.
        if (channels.capacity() == 0) channels.reserve(expected);
        return channels;
    }

    // Sorts the device's channels by id, stable, and gives back spare room
    // beyond an eighth; says how many there are.
    template <typename T, typename Key>
    static size_t endChannels(std::vector<T>& channels, Key key) {
        auto less = [&key](const T& a, const T& b) { return key(a) < key(b); };
        if (!std::is_sorted(channels.begin(), channels.end(), less))
            std::stable_sort(channels.begin(), channels.end(), less);
        // With room for 64, 60 channels leave 4 spare, within 60 / 8 = 7, and keep it; 40 channels
        // leave 24, more than 5, and ask for the room back.
        if (channels.capacity() - channels.size() > channels.size() / 8) channels.shrink_to_fit();
        return channels.size();
    }

    Preset preset_;
    bool isPreset_ = false;
    // The path from the root to the innermost open element, which is at the back; empty only
    // before the root starts and after it ends.
    std::vector<Frame> frames_;
    // The open device's repeated children, gathered here and moved into the
    // device, sorted and without spare room, when it ends.
    std::vector<IPv4Config> interfaces_;
    // Channels, most of a preset, go straight into their device, which
    // first takes room for as many as the device before it had.
    size_t txChannelsBefore_ = 0;
    size_t rxChannelsBefore_ = 0;
    std::vector<TxFlow> txFlows_;
    // Set exactly while an element with Role::text is open.
    std::string* target_ = nullptr;  // the field the captured text goes to
    std::string captured_;
};

}  // namespace

namespace {

// One body for both sources, whole bytes or a pull, so that they give the same result and errors.
// Only the parser's own failure is translated; any other exception passes through.
template <typename Source>
Preset readFrom(const Source& source) {
    Reader reader;
    try {
        xml::read(source, reader);
    } catch (const xml::ParseFailure& failure) {
        throw PresetError::notXML(failure.what());
    }
    return std::move(reader).finish();
}

}  // namespace

Preset read(std::string_view bytes) { return readFrom(bytes); }

Preset read(const xml::Pull& pull) { return readFrom(pull); }

}  // namespace rigmere::PresetXmlReader
