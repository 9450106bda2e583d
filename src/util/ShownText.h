#pragma once
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/Sentence.h"

namespace rigmere {

// A text a window shows that may carry names: a row's cells, a title, a
// heading, a tip, a search hit, a sidebar line, a logged message. What a
// page model hands a view to show is one of these, and views take nothing
// else, so a name cannot reach the screen raw: code that hands a view a
// std::string does not compile.
//
// It is made as a Sentence is, of our own words written as literals and of
// names, each through its step as it is added; unlike a sentence of an
// alert, a name here is kept whole, since the view cuts what does not fit
// and shows the whole in its tip.
//
//     ShownText::name(device.name) + " · " + ShownText::name(device.model)
//     ShownText::fileName(path)
class ShownText {
public:
    ShownText() = default;

    // Our own words as the code writes them: a string literal converts, a
    // std::string or a char pointer does not.
    template <std::size_t N>
    ShownText(const char (&words)[N]) : text_(words, N - 1) {}

    // A sentence is made by the same steps.
    ShownText(const Sentence& sentence) : ShownText(Made{}, sentence.text(), sentence.copied()) {}

    // A name from a file, another system or the user (a device, a channel, a
    // role, a switch, a note): each control character and separator as
    // U+FFFD, isolated when it holds a bidirectional control or a
    // right-to-left letter, so it can reorder nothing but itself. Whole.
    static ShownText name(std::string_view name);

    // A file's or folder's name, or a path, where it stands for the file: no
    // bidirectional control, controls as U+FFFD, cut in its middle past
    // `mostCharacters`.
    static ShownText fileName(std::string_view name, std::size_t mostCharacters = text::maxShownNameCharacters);

    // A file's own text of several lines (notes a user typed, an event's
    // text): each line through the name step, the lines joined by LF.
    static ShownText lines(std::string_view text);

    // One line of a log as its row shows it: the name step, but a tab stays a
    // tab, as the log's own columns rely on it.
    static ShownText logLine(std::string_view line);

    // A number in decimal.
    static ShownText number(long long value);

    // Text of ours composed at run time that quotes no name as it stands (a
    // formatted figure with its unit, a date, a count), or a sentence worded
    // elsewhere that quoted its names through their steps. Guarded as
    // Sentence::worded guards: controls as U+FFFD (a line feed and a tab
    // stay), no embedding or override outside an isolate, isolates closed.
    // A name must take name() instead: guarded, a right-to-left name would
    // still pull the words beside it into its direction.
    static ShownText worded(std::string_view text);

    // The parts joined by `separator`.
    static ShownText joined(const std::vector<ShownText>& parts, const ShownText& separator);

    ShownText& operator+=(const ShownText& more) {
        if (copy_ || more.copy_) copy_ = copied() + more.copied();
        text_ += more.text_;
        return *this;
    }
    friend ShownText operator+(ShownText first, const ShownText& second) {
        first += second;
        return first;
    }

    // The text, UTF-8, as the user reads it.
    const std::string& text() const { return text_; }
    // The text as a copy of it gives it, as Sentence::copied: each name as
    // read, made beside what is shown, less nothing of the name's own.
    const std::string& copied() const { return copy_ ? *copy_ : text_; }
    bool empty() const { return text_.empty(); }
    bool operator==(const ShownText&) const = default;
    // Read as plain text, as a lookup or a test compares what is shown;
    // nothing plain becomes a ShownText by it.
    friend bool operator==(const ShownText& shown, std::string_view plain) { return shown.text_ == plain; }
    template <std::size_t N>
    friend bool operator==(const ShownText& shown, const char (&words)[N]) {
        return shown.text_ == std::string_view(words, N - 1);
    }

    // For test messages.
    friend std::ostream& operator<<(std::ostream& out, const ShownText& shown);

private:
    struct Made {};
    ShownText(Made, std::string text, std::string copy)
        : text_(std::move(text)), copy_(copy == text_ ? std::nullopt : std::optional(std::move(copy))) {}

    std::string text_;
    // What a copy gives, where it is not the text.
    std::optional<std::string> copy_;
};

}  // namespace rigmere
