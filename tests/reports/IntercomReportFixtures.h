#pragma once
// Hand-built intercom configurations and a counting-pass composer with the
// fake measurer, so every page break of the intercom reports can be worked
// out by hand.
#include <memory>
#include <string>
#include <vector>

#include "../drawing/FakeTextEngine.h"
#include "drawing/Composer.h"
#include "intercom/IntercomIndex.h"

namespace rigmere::reporttest {

inline IntercomKey channelKey(int64_t channel, std::string name, std::string talkMode = "latching", bool tally = false,
                              std::string activation = "") {
    IntercomKey key;
    key.kind = IntercomKey::Kind::channel;
    key.targets = {IntercomTarget::channel(channel, std::move(name))};
    key.talkMode = std::move(talkMode);
    key.tally = tally;
    key.activation = std::move(activation);
    return key;
}

inline IntercomKey plainKey(IntercomKey::Kind kind) {
    IntercomKey key;
    key.kind = kind;
    return key;
}

// A remote station role with `slots` latching channel keys on channel 1.
inline IntercomRole role(int64_t id, std::string name, size_t slots = 4) {
    IntercomRole r;
    r.id = id;
    r.name = std::move(name);
    r.storedName = r.name;
    r.device = IntercomDevice::known(IntercomDevice::Kind::remoteStation);
    for (size_t i = 0; i < slots; ++i) r.keys.emplace_back(channelKey(1, "Production"));
    return r;
}

// `count` roles of one department, named "<code> 0", "<code> 1", …
inline std::vector<IntercomRole> departmentRoles(const std::string& code, size_t count, int64_t firstId = 1) {
    std::vector<IntercomRole> roles;
    for (size_t i = 0; i < count; ++i) roles.push_back(role(firstId + int64_t(i), code + " " + std::to_string(i)));
    return roles;
}

inline IntercomSystem makeSystem(std::vector<IntercomRole> roles) {
    IntercomSystem s;
    s.name = "Riverside Arena";
    s.fileName = "riverside.cca";
    s.channels = {{1, "Production", {{"2W 1A", "Talk-Listen"}}}, {2, "Lighting", {}}};
    s.roles = std::move(roles);
    return s;
}

inline std::shared_ptr<const IntercomIndex> indexOf(std::vector<IntercomRole> roles) {
    return std::make_shared<const IntercomIndex>(makeSystem(std::move(roles)));
}

inline ReportMeta meta() {
    ReportMeta m;
    m.reportTitle = "Intercom roles by department";
    m.subject = "Riverside Arena";
    m.fileName = "riverside.cca";
    m.generated = "today";
    m.appVersion = "test";
    return m;
}

// A landscape composer in the counting pass, recording what it would draw.
struct Page {
    fakes::FakeTextEngine engine;
    ComposerRecording rec;
    Composer c;
    Page() : c(nullptr, meta(), 0, engine) {
        c.setLandscapeByDefault(true);
        c.setRecording(&rec);
    }
    // The texts recorded on a page, in drawing order.
    std::vector<std::string> texts(int page) const {
        std::vector<std::string> out;
        for (const QString& t : rec.texts(page)) out.push_back(t.toStdString());
        return out;
    }
    bool has(int page, const std::string& text) const {
        for (const std::string& t : texts(page))
            if (t == text) return true;
        return false;
    }
    // The first recorded text item equal to `text`.
    const RecordedItem* find(const std::string& text, int page = 0) const {
        for (const RecordedItem& item : rec.items)
            if (item.kind == RecordedItem::Kind::text && item.text.toStdString() == text && (page == 0 || item.page == page))
                return &item;
        return nullptr;
    }
};

}  // namespace rigmere::reporttest
