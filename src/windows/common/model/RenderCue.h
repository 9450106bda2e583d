#pragma once
#include <optional>
#include <string>

namespace rigmere {

// What the render mode hands a photographed window: nothing (always so for a
// window the user opened), a search text the window types into its search
// field when first shown, or a cue, the control character U+0001 followed by
// a word, that opens one page in a state that otherwise needs a click.
// Windows take it at construction as part of their context.
class RenderCue {
public:
    enum class Cue { transmit, unused, flows, select, episode };

    RenderCue() = default;
    explicit RenderCue(std::string value) : value_(std::move(value)) {}
    static RenderCue cue(Cue cue);

    const std::string& value() const { return value_; }
    bool isEmpty() const { return value_.empty(); }

    // The text for the search field: the value, unless it is empty or
    // begins with U+0001.
    std::optional<std::string> searchText() const;
    // Whether the value is exactly that cue; any other U+0001 text is none.
    bool is(Cue cue) const;

    bool operator==(const RenderCue&) const = default;

private:
    std::string value_;
};

}  // namespace rigmere
