#pragma once
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere {

// A text the user reads that may carry names: an alert's title and message,
// a question and its buttons, a panel's message, a menu item, a line of the
// feedback form. It is made of our own words, written as literals in the
// code, and of names, each taken through its step as it is added: a name
// from a file, another system or the user through the name step, a file's
// or folder's name through the file-name step. There is no way to turn a
// std::string into a Sentence but those steps, and the alerts, panels and
// menus take nothing but a Sentence, so a name cannot reach one of them raw:
// code that tries does not compile.
//
//     Sentence("These notes are for ") + Sentence::name(handed.systemName)
//     Sentence::fileName(path) + Sentence(" holds no notes.")
class Sentence {
public:
    Sentence() = default;

    // Our own words as the code writes them: a string literal converts, a
    // std::string or a char pointer does not.
    template <std::size_t N>
    Sentence(const char (&words)[N]) : text_(words, N - 1) {}

    // A name from a file, another system or the user (a device, a system, a
    // person, an address): each control character and separator as U+FFFD,
    // isolated when it holds a bidirectional control or a right-to-left
    // letter, so it can reorder nothing but itself. Past `mostCharacters`
    // it is cut and ends in "…": one sentence quotes no more than that.
    static Sentence name(std::string_view name, std::size_t mostCharacters = text::maxQuotedCharacters);

    // A file's or folder's name, or a path, where it stands for the file:
    // no bidirectional control (an override cannot show one kind of file as
    // another), controls as U+FFFD, cut in its middle past `mostCharacters`.
    static Sentence fileName(std::string_view name, std::size_t mostCharacters = text::maxShownNameCharacters);

    // A number in decimal.
    static Sentence number(long long value);

    // A sentence worded elsewhere: a reader's error, the system's reason for
    // a failed write, a sentence of the window models, a refusal another
    // system wrote. Those quote file text through the quoting step where
    // they are worded; here the whole is guarded once more, so whatever a
    // careless one let through can break nothing: each control character and
    // separator as U+FFFD (a line feed and a tab stay), no embedding or
    // override outside an isolate, no closer of an isolate it did not open,
    // and every isolate closed where its line ends. Past `mostCharacters` it
    // is cut and ends in "…".
    static Sentence worded(std::string_view sentence, std::size_t mostCharacters = std::string_view::npos);
    // An error's sentence (what()), as worded().
    static Sentence of(const std::exception& error);

    // The parts joined by `separator`.
    static Sentence joined(const std::vector<Sentence>& parts, const Sentence& separator);

    Sentence& operator+=(const Sentence& more) {
        if (copy_ || more.copy_) copy_ = copied() + more.copied();
        text_ += more.text_;
        return *this;
    }
    friend Sentence operator+(Sentence first, const Sentence& second) {
        first += second;
        return first;
    }

    // The text, UTF-8, as the user reads it.
    const std::string& text() const { return text_; }
    // The text as a copy of it gives it (the clipboard, the primary
    // selection, a drag, a window's title): our words as they are, each name
    // as read, with nothing the steps added to show it (the isolates around
    // it, the closers that keep its own isolates inside them) and nothing
    // they left out of it (its own bidirectional controls), each control
    // character as the U+FFFD shown for it. Made beside the text from the
    // name itself, so that no character of a name can be mistaken for
    // something a step added.
    const std::string& copied() const { return copy_ ? *copy_ : text_; }
    bool empty() const { return text_.empty(); }
    bool operator==(const Sentence&) const = default;

private:
    struct Made {};
    Sentence(Made, std::string text, std::string copy)
        : text_(std::move(text)), copy_(copy == text_ ? std::nullopt : std::optional(std::move(copy))) {}

    std::string text_;
    // What a copy gives, where it is not the text.
    std::optional<std::string> copy_;
};

}  // namespace rigmere
