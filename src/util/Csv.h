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

// Byte-order mark, header line, row lines.
std::string document(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows);

}  // namespace rigmere::CSV
