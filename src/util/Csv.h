#pragma once
#include <string>
#include <string_view>
#include <vector>

// The one CSV writer of the system. Every list goes through document() or
// line(); subsystems add their own list functions to this namespace in
// their own files.
namespace rigmere::CSV {

// One cell, quoted when it holds a comma, a double quote, CR or LF, or
// begins or ends with a space.
std::string escape(std::string_view field);

// The cells escaped, joined with "," and ended by CR LF.
std::string line(const std::vector<std::string>& fields);

// A document written a row at a time, so that a long list is never held
// as rows and as text at once.
class DocumentWriter {
public:
    // Byte-order mark and header line.
    explicit DocumentWriter(const std::vector<std::string>& header);
    void row(const std::vector<std::string>& fields);
    std::string take() && { return std::move(out_); }

private:
    std::string out_;
};

// Byte-order mark, header line, row lines.
std::string document(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows);

}  // namespace rigmere::CSV
