#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/Sentence.h"

namespace rigmere {

namespace transitional {
// The texts ShownText's transitional door takes (see there).
template <class Text, class = void>
struct QtString : std::false_type {};
template <class Text>
struct QtString<Text, std::void_t<decltype(std::declval<const Text&>().toStdString())>> : std::true_type {};
template <class Text>
inline constexpr bool plainText = std::is_same_v<Text, std::string> || std::is_same_v<Text, const char*> ||
                                  std::is_same_v<Text, char*> || QtString<Text>::value;
}  // namespace transitional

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
    ShownText(const Sentence& sentence) : text_(sentence.text()) {}

    // TRANSITIONAL, and the one door that skips the steps: a std::string or a
    // char pointer, or a Qt string (QString) in a view, from the window
    // families that do not hand their views a ShownText yet, guarded as
    // worded() guards. It goes once every family hands one; nothing
    // converted uses it.
    // A family's sources compiled with RIGMERE_SHOWN_TEXT_STRICT defined
    // show that it no longer uses the door.
#ifndef RIGMERE_SHOWN_TEXT_STRICT
    template <class Text, std::enable_if_t<transitional::plainText<Text>, int> = 0>
    ShownText(const Text& text) : ShownText(worded(plainOf(text))) {}
    // TRANSITIONAL as well: read as a plain string by the same families.
    operator const std::string&() const { return text_; }
    operator std::string_view() const { return text_; }
#endif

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
        text_ += more.text_;
        return *this;
    }
    friend ShownText operator+(ShownText first, const ShownText& second) {
        first += second;
        return first;
    }

    // The text, UTF-8, as the user reads it.
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    bool operator==(const ShownText&) const = default;

    // For test messages.
    friend std::ostream& operator<<(std::ostream& out, const ShownText& shown);

private:
    template <class Text>
    static std::string plainOf(const Text& text) {
        if constexpr (std::is_same_v<Text, std::string>) return text;
        else if constexpr (std::is_pointer_v<Text>) return text ? std::string(text) : std::string();
        else return text.toStdString();
    }

    struct Made {};
    ShownText(Made, std::string text) : text_(std::move(text)) {}

    std::string text_;
};

}  // namespace rigmere
