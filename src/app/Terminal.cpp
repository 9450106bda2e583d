/*
 * Writes the command line's results, errors and data to the two streams a Terminal holds. Messages
 * pass through messageLine and writeWhole, while data skips the escaping and is checked for
 * failure afterwards. MessageLineStream gives the same treatment to text streamed in pieces by
 * gathering it into lines first.
 */
#include "app/Terminal.h"

#include <cerrno>
#include <cstring>

#include "app/CommandLine.h"
#include "app/OutputFile.h"
#include "util/FileError.h"
#include "util/TerminalText.h"

namespace rigmere::CLI {

namespace {

bool reportFontsAvailable = false;

constexpr std::string_view fontWarning =
    "warning: IBM Plex Sans is not registered \u2014 the PDF fell back to the system font";

void writeWhole(std::ostream& stream, std::string_view text) {
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.flush();
}

void checkWritten(std::ostream& out) {
    if (out) return;
    // A full disk or a closed standard output: the result is lost, so the
    // mode has failed.
    const int error = errno;
    throw FileError(std::string("The standard output couldn\u2019t be written") +
                    (error ? std::string(": ") + std::strerror(error) : std::string()) + ".");
}

std::string messageLine(std::string_view line) { return text::terminalText(line) + "\n"; }

}  // namespace

void setReportFontsAvailable(bool available) { reportFontsAvailable = available; }

void writeMessageLine(std::ostream& stream, std::string_view line) { writeWhole(stream, messageLine(line)); }

void Terminal::report(std::string_view line) {
    std::string text = messageLine(line);
    // One string holds the line and the warning, so both leave in one write.
    if (!reportFontsAvailable) text += std::string(fontWarning) + "\n";
    if (outputIsStandardOutput()) {
        writeWhole(err_, text);
        return;
    }
    data(text);
}

int Terminal::error(std::string_view sentence) {
    writeWhole(err_, messageLine("error: " + std::string(sentence)));
    return 1;
}

int Terminal::usageError(std::string_view message) {
    writeWhole(err_, messageLine("Rigmere: " + std::string(message)) + "\n" + std::string(usage) + "\n");
    return 2;
}

void Terminal::data(std::string_view text) {
    // Cleared so that checkWritten names this write's failure and not an older one.
    errno = 0;
    writeWhole(out_, text);
    checkWritten(out_);
}

void Terminal::streamData(const std::function<void(std::ostream&)>& write) {
    errno = 0;
    write(out_);
    out_.flush();
    checkWritten(out_);
}

// The base is built before lines_, so it starts with no buffer; rdbuf then attaches lines_ and
// clears the bad state that a null buffer sets.
MessageLineStream::MessageLineStream(std::ostream& target) : std::ostream(nullptr), lines_(target) { rdbuf(&lines_); }

MessageLineStream::~MessageLineStream() { lines_.finish(); }

void MessageLineStream::Lines::finish() {
    if (!line_.empty()) writeMessageLine(target_, line_);
    line_.clear();
}

MessageLineStream::Lines::int_type MessageLineStream::Lines::overflow(int_type c) {
    // No put area is set, so each character comes here; end-of-file carries none and only asks for
    // a success value.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    if (ch == '\n') {
        writeMessageLine(target_, line_);
        line_.clear();
    } else {
        line_ += ch;
    }
    return c;
}

std::streamsize MessageLineStream::Lines::xsputn(const char* text, std::streamsize n) {
    // "a\nb" sends "a" on at once and keeps "b" until a line feed or finish.
    for (std::streamsize i = 0; i < n; ++i) overflow(traits_type::to_int_type(text[i]));
    return n;
}

int MessageLineStream::Lines::sync() {
    // A half-gathered line stays in line_; flushing must not cut it in two.
    target_.flush();
    return target_ ? 0 : -1;
}

}  // namespace rigmere::CLI
