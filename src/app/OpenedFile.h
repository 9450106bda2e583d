#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/ConsoleFile.h"
#include "intercom/IntercomFile.h"
#include "preset/PresetModel.h"
#include "switches/SwitchRig.h"
#include "util/Time.h"

namespace rigmere {

// What an opened input turned out to be. Every opening goes through `read`,
// whichever road the file came by, so every road agrees on its kind.
class OpenedFile {
public:
    using Content = std::variant<Preset, std::shared_ptr<const IntercomFile>, std::shared_ptr<const ConsoleFile>,
                                 std::shared_ptr<const SwitchRig>>;

    // The first reader family that claims the bytes reads them, and its result
    // or its error is final; what nobody claims is refused by name or read as
    // a Dante preset.
    static OpenedFile read(std::string_view data, const std::string& fileName, std::optional<Instant> modified);
    // A folder opens as the switch configurations in it; a file is read whole.
    static OpenedFile read(const std::string& path);
    // A short kind label judged from the name alone.
    static std::string label(std::string_view path);

    const Preset* dante() const { return std::get_if<Preset>(&content_); }
    Preset* dante() { return std::get_if<Preset>(&content_); }
    std::shared_ptr<const IntercomFile> intercom() const;
    std::shared_ptr<const ConsoleFile> console() const;
    std::shared_ptr<const SwitchRig> switches() const;

    Content& content() { return content_; }
    const Content& content() const { return content_; }

private:
    explicit OpenedFile(Content content) : content_(std::move(content)) {}
    Content content_;
};

}  // namespace rigmere
