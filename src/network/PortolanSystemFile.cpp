/*
 * Turns the bytes of a system file into a SystemFile by handling nlohmann's parser events one at a
 * time. readSystemFile runs the parser over a SystemFileSax, which pushes a frame for each
 * container that opens and pops it when the container closes. The role of the innermost frame,
 * together with its current key, decides where a value goes. Each value first clears its old
 * target through resetMember and is then stored, so this order gives duplicate keys their
 * last-value result. Channels gather in a side list and reach their device when the array closes.
 */
#include "network/PortolanSystemFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "network/NetworkError.h"
#include "network/NetworkText.h"

namespace rigmere::Portolan {

namespace {

using Json = nlohmann::json;

// A JSON scalar as the reader sees it: a text, a number (whole or not) or
// anything else.
struct Scalar {
    // Points at the parser's own string, so it is valid just for the duration of the event.
    const std::string* text = nullptr;
    bool isNumber = false;
    std::optional<int64_t> whole;  // a number with a whole value
    int64_t truncated = 0;         // any number, truncated toward zero
};

std::string textOf(const Scalar& value) { return value.text ? *value.text : std::string(); }

// Walks the document's events with a stack of the containers it is inside,
// each with the role it plays in a system file; everything else is skipped.
class SystemFileSax : public nlohmann::json_sax<Json> {
public:
    SystemFile file;
    std::string error;

    // An empty Scalar is neither text nor number, so the member keeps its reset value: empty text,
    // no number, or speed 0.
    bool null() override { return scalar({}); }
    bool boolean(bool) override { return scalar({}); }
    bool binary(binary_t&) override { return scalar({}); }
    bool number_integer(number_integer_t v) override { return scalar({nullptr, true, v, v}); }
    // Values beyond the signed range are held at the maximum instead of wrapping negative:
    // 9223372036854775808 becomes 9223372036854775807.
    bool number_unsigned(number_unsigned_t v) override {
        int64_t clamped = v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
        return scalar({nullptr, true, clamped, clamped});
    }
    bool number_float(number_float_t v, const string_t&) override {
        int64_t cut = NetworkText::truncated(v);
        std::optional<int64_t> whole;
        // 1000.0 counts as whole and yields 1000, while 2.5 leaves whole empty and can be used
        // just through its truncated value.
        if (std::trunc(v) == v) whole = cut;
        return scalar({nullptr, true, whole, cut});
    }
    bool string(string_t& v) override { return scalar({&v}); }

    // A key arrives only inside an object, whose frame is already on the stack, so back() is valid
    // here.
    bool key(string_t& k) override {
        frames_.back().key = std::move(k);
        return true;
    }
    // The role is worked out before the push, while the top frame is still the parent and its key
    // names this object.
    bool start_object(std::size_t) override {
        enter(roleOfObject());
        return true;
    }
    bool start_array(std::size_t) override {
        enter(roleOfArray());
        return true;
    }
    bool end_object() override { return leave(); }
    bool end_array() override { return leave(); }

    // Returning false ends the parse and makes sax_parse return false; the message is kept for
    // readSystemFile.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    // A container inside an ignored one is ignored too, so a key such as "devices" deeper in the
    // document has no effect.
    enum class Role { top, devices, device, dante, channels, channel, portBest, ignored };
    struct Frame {
        Role role;
        std::string key;  // the member being read, for an object
    };
    // A channel still being read. Its number stays empty when missing or not whole, and
    // finishChannels then drops it.
    struct PendingChannel {
        std::optional<int64_t> number;
        std::string label;
    };

    const std::string& key() const { return frames_.back().key; }
    Role role() const { return frames_.back().role; }

    // The device texts read as plain strings.
    std::string* entryText(SystemEntry& e, const std::string& k) {
        if (k == "switchName") return &e.switchName;
        if (k == "switchModel") return &e.switchModel;
        if (k == "group") return &e.group;
        if (k == "lastHostname") return &e.lastHostname;
        if (k == "lastIP") return &e.lastIP;
        if (k == "vendor") return &e.vendor;
        if (k == "customName") return &e.customName;
        if (k == "firstSeen") return &e.firstSeen;
        if (k == "lastSeen") return &e.lastSeen;
        return nullptr;
    }

    // A member that is not what its key expects reads as empty; each call
    // happens when a member's value begins, so a later value replaces an
    // earlier one.
    void resetMember() {
        // Runs while the parent frame is on top, for scalars, objects and arrays alike. A second
        // "devices" member therefore discards the whole first map, even when the new value is a
        // plain number.
        switch (role()) {
            case Role::top:
                if (key() == "schema") file.schema.clear();
                else if (key() == "createdAt") file.createdAt.clear();
                else if (key() == "devices") file.devices.clear(), file.devicesIsObject = false;
                else if (key() == "switchPortBest") file.switchPortBest.clear(), file.portsIsObject = false;
                break;
            // Assigning a fresh entry drops whatever an earlier duplicate key stored, and device_
            // now targets this entry for the events that follow.
            case Role::devices: device_ = &(file.devices[key()] = SystemEntry{}); break;
            case Role::device:
                if (std::string* text = entryText(*device_, key())) text->clear();
                else if (key() == "dante") device_->danteName.clear(), device_->danteVersion.clear();
                else if (key() == "danteChannels") device_->liveTx.clear();
                break;
            case Role::dante:
                if (key() == "name") device_->danteName.clear();
                else if (key() == "version") device_->danteVersion.clear();
                break;
            case Role::channel:
                if (key() == "number") channels_.back().number.reset();
                else if (key() == "label") channels_.back().label.clear();
                break;
            // The key is entered even when its value is no number, so a text or null leaves a
            // speed of 0.
            case Role::portBest: file.switchPortBest[key()] = 0; break;
            case Role::channels:
            case Role::ignored: break;
        }
    }

    bool scalar(const Scalar& value) {
        // Accepting the value keeps the parse successful; topIsObject stays false to tell the
        // caller.
        if (frames_.empty()) return true;  // a top level that is no object
        resetMember();
        switch (role()) {
            case Role::top:
                if (key() == "schema") file.schema = textOf(value);
                else if (key() == "createdAt") file.createdAt = textOf(value);
                break;
            // resetMember has just pointed device_ at this key's new entry, so the flag lands on
            // the right one.
            case Role::devices: device_->isObject = false; break;
            case Role::device:
                if (std::string* text = entryText(*device_, key())) *text = textOf(value);
                break;
            case Role::dante:
                if (key() == "name") device_->danteName = textOf(value);
                else if (key() == "version") device_->danteVersion = textOf(value);
                break;
            case Role::channel:
                if (key() == "number") channels_.back().number = value.whole;
                else if (key() == "label") channels_.back().label = textOf(value);
                break;
            case Role::portBest:
                if (value.isNumber) file.switchPortBest[key()] = value.whole ? *value.whole : value.truncated;
                break;
            // A bare value among the channels voids the whole list, which finishChannels acts on
            // when the array ends.
            case Role::channels: channelsAllObjects_ = false; break;
            case Role::ignored: break;
        }
        return true;
    }

    // Gives the role for an object about to open. No frames means it is the document's root;
    // otherwise it is a member or element of the top frame, which is reset first.
    Role roleOfObject() {
        if (frames_.empty()) {
            file.topIsObject = true;
            return Role::top;
        }
        resetMember();
        switch (role()) {
            case Role::top:
                if (key() == "devices") {
                    file.devicesIsObject = true;
                    return Role::devices;
                }
                if (key() == "switchPortBest") {
                    file.portsIsObject = true;
                    return Role::portBest;
                }
                return Role::ignored;
            case Role::devices: return Role::device;
            case Role::device: return key() == "dante" ? Role::dante : Role::ignored;
            // Adds the record that the "number" and "label" members fill through channels_.back().
            case Role::channels: channels_.emplace_back(); return Role::channel;
            default: return Role::ignored;
        }
    }

    Role roleOfArray() {
        if (frames_.empty()) return Role::ignored;  // a top level that is no object
        resetMember();
        switch (role()) {
            case Role::devices: device_->isObject = false; return Role::ignored;
            case Role::channels: channelsAllObjects_ = false; return Role::ignored;
            case Role::device:
                if (key() != "danteChannels") return Role::ignored;
                // Starts from a clean list and flag, so nothing carries over from another device's
                // channels.
                channels_.clear();
                channelsAllObjects_ = true;
                return Role::channels;
            default: return Role::ignored;
        }
    }

    void enter(Role role) { frames_.push_back({role, {}}); }

    // The role is copied before the pop because finishChannels must run after the array has
    // closed, with device_ still on the device that owns it.
    bool leave() {
        Role left = role();
        frames_.pop_back();
        if (left == Role::channels) finishChannels();
        return true;
    }

    // One channel per element with a whole number, in number order, equal
    // numbers keeping their order; none at all when an element is not an object.
    void finishChannels() {
        // For example, elements numbered 3, 1.5 and 1 give channels 1 and 3. If a bare 7 stood
        // among them, the result would be empty.
        std::vector<LiveChannel> live;
        if (channelsAllObjects_) {
            live.reserve(channels_.size());
            for (PendingChannel& c : channels_)
                if (c.number) live.push_back(LiveChannel{*c.number, std::move(c.label)});
            std::stable_sort(live.begin(), live.end(),
                             [](const LiveChannel& a, const LiveChannel& b) { return a.number < b.number; });
        }
        device_->liveTx = std::move(live);
        channels_.clear();
    }

    std::vector<Frame> frames_;
    // Set by resetMember when a member of "devices" begins, before a device, dante or channel role
    // can use it. It stays valid as further devices are added because std::map does not move its
    // elements.
    SystemEntry* device_ = nullptr;
    std::vector<PendingChannel> channels_;
    bool channelsAllObjects_ = true;
};

}  // namespace

SystemFile readSystemFile(std::string_view bytes, const std::string& fileName) {
    SystemFileSax sax;
    // By default the parser also rejects content after the first complete value, so trailing text
    // ends in badJson as well.
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &sax)) {
        std::string reason = sax.error.empty() ? std::string("syntax error") : sax.error;
        // nlohmann prefixes its own bracketed id; keep the readable part.
        size_t close = reason.find("] ");
        if (close != std::string::npos) reason = reason.substr(close + 2);
        while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
        throw NetworkError::badJson(fileName, reason);
    }
    // The result is a member of sax, not a local variable, so without the move it would be copied.
    return std::move(sax.file);
}

}  // namespace rigmere::Portolan
