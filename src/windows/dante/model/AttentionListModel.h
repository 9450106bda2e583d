#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "util/ShownText.h"
#include "windows/dante/model/DanteItem.h"

namespace rigmere {

// The list of subscriptions that need attention, grouped by receiver, then
// transmitter, with what the live network saw of each. Plain values for the
// pop-over of the overview and device pages to draw.
struct AttentionListModel {
    // The tone a text is drawn in.
    enum class Tone { ink, inkFaint, inkContext, ok, warn };

    struct Row {
        ShownText channel;  // "%3d" number, a blank, the name or "—"
        ShownText txChannel;
        ShownText state;    // "connected", "unresolved at capture", "missing at capture" or empty
        Tone stateTone = Tone::warn;
        ShownText status;   // the row's own status when the group's differ, else empty
    };
    struct TxGroup {
        std::string tx;
        ShownText title;  // tx, with the model of the device it names where two devices share the name
        bool absent = false;
        ShownText tooltip;
        ShownText count;  // "2 channels"
        ShownText state;  // "· c of n connected at capture", "· <placement>" or empty
        Tone stateTone = Tone::inkFaint;
        ShownText status;  // the one status all its subscriptions share, else empty
        std::vector<Subscription> subs;
        std::vector<Row> rows;
    };
    // One receiving device: two devices of one name are two groups.
    struct RxGroup {
        std::string rx;
        ShownText title;    // rx, with the model where two devices share the name
        SidebarItem item;   // the receiving device's own page
        ShownText tooltip;  // "Open <title> on its Receive tab"
        int64_t count = 0;
        std::vector<TxGroup> txGroups;
    };

    ShownText header;       // "3 subscriptions need attention · 2 devices"
    ShownText captureNote;  // shown only when `showsCaptureNote`
    bool showsCaptureNote = false;
    std::vector<RxGroup> groups;

    static AttentionListModel build(const RefList<Subscription>& problems, const PresetIndex& index);

    // The labels a joined monitor system saw live on a transmitter, or none
    // when that is unknown.
    static std::optional<std::set<std::string>> liveLabels(const PresetIndex& index, const std::string& tx);
    static std::string captureNoteOf(const PresetIndex& index);
};

}  // namespace rigmere
