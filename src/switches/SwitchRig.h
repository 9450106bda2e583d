#pragma once
#include <functional>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "switches/EngageTopology.h"
#include "switches/SwitchConfig.h"

namespace rigmere {

// The switch configurations read together from one input, with the files
// that were seen but not read. Immutable once built; every operation reads.
class SwitchRig {
public:
    enum class Source { config, folder, backup, engage };
    static std::string_view sourceTitle(Source source);
    static std::optional<Source> sourceFromTitle(std::string_view title);

    // One cable as the port descriptions tell it, seen from one end. Host
    // names repeat in real rigs, so the link also says which switch of the
    // rig holds the port and which one it names, by their places in
    // `switches()`: whoever shows or checks it goes by those, never by name.
    struct Link {
        std::string from;
        std::string fromPort;
        std::string to;
        std::optional<std::string> toPort;
        std::vector<int64_t> fromVLANs;
        std::optional<std::vector<int64_t>> toVLANs;
        size_t fromAt = 0;
        size_t toAt = 0;

        bool agrees() const { return !toVLANs || *toVLANs == fromVLANs; }
        bool operator==(const Link&) const = default;
    };

    struct Check {
        enum class Kind { notice, differs, worth };
        static std::string_view kindWord(Kind kind);
        static std::optional<Kind> kindFromWord(std::string_view word);

        Kind kind = Kind::notice;
        std::string area;
        std::string text;

        std::string id() const { return area + ":" + text; }
        bool operator==(const Check&) const = default;
    };

    SwitchRig(Source source, std::string name, std::vector<SwitchConfig> switches,
              std::vector<std::string> skipped = {}, std::map<std::string, std::string> skippedWhy = {},
              std::optional<EngageTopology> engage = std::nullopt);

    // The same rig with this drawing attached, or with none; the source
    // stays what it was.
    SwitchRig with(std::optional<EngageTopology> engage) const;

    Source source() const { return source_; }
    const std::string& name() const { return name_; }
    const std::vector<SwitchConfig>& switches() const { return switches_; }
    const std::vector<std::string>& skipped() const { return skipped_; }
    const std::map<std::string, std::string>& skippedWhy() const { return skippedWhy_; }
    // Engage's topology drawing of the same site, when one is attached.
    const std::optional<EngageTopology>& engage() const { return engage_; }

    std::vector<int64_t> vlanIDs() const;
    std::vector<const SwitchConfig*> switchesWith(int64_t id) const;
    std::vector<Link> links() const;
    // `shown`, when given, is how each text of the files in a check's
    // sentence shows (a window passes the label step; the lists keep the
    // files' bytes).
    std::vector<Check> checks(const std::function<std::string(std::string_view)>& shown = {}) const;

    // The key under which switch names and port descriptions are matched:
    // the first space-separated word, upper-cased, letters and digits only.
    static std::string tag(std::string_view name);

private:
    Source source_;
    std::string name_;
    std::vector<SwitchConfig> switches_;
    std::vector<std::string> skipped_;
    std::map<std::string, std::string> skippedWhy_;
    std::optional<EngageTopology> engage_;
};

// A port's naming text: a LAG interface goes by its LAG's name when the
// switch gives one, any other port by its description.
std::string_view switchPortNamingText(const SwitchConfig& config, const SwitchPort& port);

}  // namespace rigmere
