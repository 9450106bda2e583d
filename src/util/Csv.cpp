/*
 * Builds CSV text by appending line after line to one string. Header, rows and single lines all go
 * through appendLine, so they share the same quoting, line ending and check for cancelled work;
 * document is a DocumentWriter fed row by row.
 */
#include "util/Csv.h"

#include "util/WorkProgress.h"

namespace rigmere::CSV {

namespace {
void appendEscaped(std::string& out, std::string_view field) {
    bool quote = field.find_first_of(",\"\n\r") != std::string_view::npos ||
                 (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) {
        out += field;
        return;
    }
    out.push_back('"');
    for (char c : field) {
        // A quote inside a quoted cell is doubled: say "hi" becomes "say ""hi""".
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendLine(std::string& out, const std::vector<std::string>& fields) {
    // A list of a million rows made for a window's export stops at the next
    // row when it is cancelled.
    WorkProgress::checkCurrent();
    for (size_t i = 0; i < fields.size(); ++i) {
        // The comma goes before each cell but the first, so an empty cell still keeps its column:
        // a, nothing, b gives a,,b.
        if (i) out.push_back(',');
        appendEscaped(out, fields[i]);
    }
    out += "\r\n";
}
}  // namespace

std::string escape(std::string_view field) {
    std::string out;
    appendEscaped(out, field);
    return out;
}

std::string line(const std::vector<std::string>& fields) {
    std::string out;
    appendLine(out, fields);
    return out;
}

DocumentWriter::DocumentWriter(const std::vector<std::string>& header) : out_("\xEF\xBB\xBF") {
    appendLine(out_, header);
}

void DocumentWriter::row(const std::vector<std::string>& fields) { appendLine(out_, fields); }

std::string document(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
    DocumentWriter writer(header);
    for (const auto& row : rows) writer.row(row);
    // take can be called only on an expiring writer, hence the move; the text itself is not
    // copied.
    return std::move(writer).take();
}

}  // namespace rigmere::CSV
