#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

// Where the command line speaks. Its modes are handed a Terminal and no
// stream, so every line they say (a result, an error, a usage error) leaves
// through one step that writes a name's control and bidirectional
// characters visibly (text::terminalText): a path or a file's text can
// neither drive the terminal nor reverse the line. Only what is data (a
// dump's JSON, the usage text) passes as it is.
namespace rigmere::CLI {

class Terminal {
public:
    Terminal(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // A result line on standard output, followed by the font warning when
    // the report fonts are missing; on standard error when the result itself
    // went to standard output. Throws FileError when standard output cannot
    // be written.
    void report(std::string_view line);
    // "error: " + sentence on standard error, in one write; returns the
    // error code 1.
    int error(std::string_view sentence);
    // "Rigmere: " + message, a blank line and the usage on standard error,
    // in one write; returns the usage-error code 2.
    int usageError(std::string_view message);

    // Data on standard output exactly as it is, in one write. Throws
    // FileError when it cannot be written whole.
    void data(std::string_view text);
    // Data that `write` streams to standard output as it makes it, for a
    // result too large to hold whole. Throws as `data` does.
    void streamData(const std::function<void(std::ostream&)>& write);

private:
    std::ostream& out_;
    std::ostream& err_;
};

// One line of a message as the terminal gets it: the line through the
// visible-escape step, then a line feed, written and flushed at once.
void writeMessageLine(std::ostream& stream, std::string_view line);

// A stream for code below the command line that prints lines of its own
// (the render camera's "shot" lines): each line written to it leaves
// through writeMessageLine when its line feed comes, and a last line left
// without one when the stream goes.
class MessageLineStream : public std::ostream {
public:
    explicit MessageLineStream(std::ostream& target);
    ~MessageLineStream() override;

private:
    class Lines : public std::streambuf {
    public:
        explicit Lines(std::ostream& target) : target_(target) {}
        void finish();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize n) override;
        int sync() override;

    private:
        std::ostream& target_;
        std::string line_;
    };
    Lines lines_;
};

}  // namespace rigmere::CLI
