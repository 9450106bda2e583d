#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "switches/EngageTopology.h"
#include "switches/SwitchRig.h"

namespace rigmere {

// One end of a drawn link as the configurations see it.
struct EngageEnd {
    std::string drawn;                          // the name as Engage drew it
    std::string name;                           // the configuration's name; the drawn name when none
    bool inConfigs = false;
    std::vector<std::string> ports;             // one id per drawn cable, in cable order
    std::string lag;                            // "lag 2 Stage", a list of ports and their LAGs, or empty
    std::string label;                          // what the configuration calls this end
    std::vector<int64_t> vlans;                 // carried by any of the ports
    std::vector<std::vector<int64_t>> portVLANs;  // per entry of `ports`
    std::string key;                            // the configuration's key in the rig; empty when none

    bool operator==(const EngageEnd&) const = default;
};

// One drawn link with its verdict and the sentences that explain it.
struct EngageLinkCheck {
    enum class Verdict { agrees, differs, missing };
    static std::string_view verdictWord(Verdict verdict);
    static std::optional<Verdict> verdictFromWord(std::string_view word);

    EngageLink link;
    EngageEnd a;
    EngageEnd b;
    Verdict verdict = Verdict::agrees;
    std::vector<std::string> notes;  // differences first, then remarks

    std::string id() const { return link.id(); }
    bool operator==(const EngageLinkCheck&) const = default;
};

// Engage's drawing held against the configurations of a rig. A plain value;
// the same drawing and rig always give the same comparison.
struct EngageComparison {
    // A link a port description names and Engage did not draw.
    struct NotDrawn {
        std::string switchName;
        std::string port;
        std::string namedFor;
        std::string why;
        std::string switchKey;    // the key in the rig of the configuration that holds the port
        std::string namedForKey;  // and of the configuration it names
        bool operator==(const NotDrawn&) const = default;
    };
    // A drawn switch beside its configuration, or a configuration not drawn.
    struct SwitchRow {
        std::string drawn;
        std::string serial;
        bool greyed = false;
        std::string configuration;
        std::string status;
        std::string configurationKey;  // its key in the rig, empty when none
        bool operator==(const SwitchRow&) const = default;
    };
    struct SerialDiffers {
        std::string name;
        std::string drawn;
        std::string configured;
        std::string key;  // the configuration's key in the rig
        bool operator==(const SerialDiffers&) const = default;
    };

    std::vector<EngageLinkCheck> links;  // drawing's link order
    std::vector<NotDrawn> notDrawn;
    std::vector<SwitchRow> switches;
    std::vector<SerialDiffers> serialsDiffer;

    // How a text of the files shows in the sentences the comparison words
    // (its notes, a row's reasons and status, each switch's title with its
    // name and model apart): a window passes the label step, so a name
    // reorders nothing beyond itself; the lists keep the bytes.
    using Shown = std::function<std::string(std::string_view)>;
    static EngageComparison compare(const EngageTopology& topology, const SwitchRig& rig, const Shown& shown = {});

    // "StartupConfig-GS724TP-4XN1234567AB.cfg" gives "4XN1234567AB".
    static std::optional<std::string> serial(std::string_view fileName);
    // The configuration's port id for a port number Engage drew.
    static std::string portID(int64_t number, const SwitchConfig& config);
    // The number a text ends in: "1/0/12" gives 12.
    static std::optional<int64_t> trailingNumber(std::string_view text);

    bool operator==(const EngageComparison&) const = default;
};

}  // namespace rigmere
