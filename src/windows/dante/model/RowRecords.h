#pragma once
#include <cstdint>
#include <string>

#include "preset/PresetIndex.h"
#include "windows/dante/model/DanteItem.h"

namespace rigmere {

// The flat records the Dante window's tables sort and show, built from the
// read index: one per device of the overview's table, receive channel of a
// device page and subscription of the patch list.
struct DeviceRow {
    std::string id;
    std::string name;
    std::string makerModel;
    std::string type;
    std::string rate;
    std::string latency;
    std::string primary;
    std::string secondary;
    int64_t tx = 0;
    int64_t rx = 0;
    int64_t subsIn = 0;
    int64_t feedsOut = 0;
    int64_t problems = 0;
    std::string switchName;
    std::string port;
    std::string liveIP;
    std::string firmware;
    std::string danteFirmware;
    SidebarItem item;   // the device's own page
    std::string title;  // the name, with the model where two devices share it, as a label shows them

    DeviceRow(const Device& device, const PresetIndex& index);
    bool operator==(const DeviceRow&) const = default;
};

struct RxRow {
    int64_t id = 0;
    std::string name;
    std::string fromDevice;
    ShownText fromTitle;  // the transmitter as the table names it: with its model where two devices share the name
    std::string fromChannel;
    std::string note;
    bool isSubscribed = false;
    bool problem = false;
    bool operator==(const RxRow&) const = default;
};

struct PatchRow {
    std::string id;
    std::string rxDevice;
    int64_t rxId = 0;
    std::string rxName;
    std::string txDevice;
    std::string txChannel;
    std::string note;
    ShownText path;
    bool problem = false;
    // The two devices as the table shows them: the names, each with its
    // device's model where two devices share the name, as a label shows them.
    ShownText rxTitle;
    ShownText txTitle;
    // Whether each title ends in what tells its device from another of the
    // name, which a cut must keep in view.
    bool rxTold = false;
    bool txTold = false;

    PatchRow(const Subscription& subscription, ShownText path);
    bool operator==(const PatchRow&) const = default;
};

}  // namespace rigmere
